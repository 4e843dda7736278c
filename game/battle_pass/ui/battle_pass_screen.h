#pragma once

#include "base/events/subscription.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class HitArea;
class IBattlePass;
class IBattlePassLocationConfig;
class Image;
class TimerUiElement;

// The screen over the season's map: the time the season has left and its big token. Its invisible blocker takes every
// tap while a tutorial scroll moves the camera. On show it brings the map up to the season's score.
class BattlePassScreen final : public BaseUiElement<BaseUiElementModel> {
public:
  void OpenScreen(const Ref<IBattlePass>& battlePass, const Ref<IBattlePassLocationConfig>& config);

private:
  void OnShow() override;
  void OnHide() override;
  void OnLockScreen(bool lock);

  Ref<TimerUiElement> _timer;
  Ref<HitArea> _inputBlocker;
  Ref<Image> _tokenBigIcon;
  Subscription _disposable;

  STORED(BattlePassScreen, BaseUiElement, _timer, _inputBlocker, _tokenBigIcon);
};

}  // namespace Tidewell
