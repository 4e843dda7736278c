#pragma once

#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class TextTarget;
class Timer;

// Shows the time that a timer has left.
class TimerUiElement : public SimpleUiElement {
public:
  // A null timer is ignored.
  void Initialize(const Ref<Timer>& timer);

  // The timer itself runs on.
  void Release();

private:
  Ref<TextTarget> _timerText;
  Subscription _ticks;

  STORED(TimerUiElement, SimpleUiElement, _timerText);
};

}  // namespace Tidewell
