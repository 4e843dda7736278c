#pragma once

#include "base/time/time_span.h"
#include "game/ui/bubbles/speed_up/speed_up_bubble.h"

namespace Tidewell {

class Timer;

struct SpeedUpTimeBubbleModel final : SpeedUpModel {
  std::function<TimeSpan()> TimeToFinish;
  std::function<Task<TimeSpan>()> TotalTimeAsync;  // Wins over TotalTime.
  std::function<TimeSpan()> TotalTime;
  std::function<Ref<Tidewell::Timer>()> Timer;  // Its ticks refresh the bubble; it may answer null.
  Ref<Tidewell::Timer> LifetimeTimer;           // Shown on a line of its own.
  std::function<Task<bool>()> GetConfirmed;     // True skips the second press.
};

// The speed-up bubble of work that is measured in time.
class SpeedUpTimeBubble final : public SpeedUpBubble {
  Ref<SpeedUpTimeBubbleModel> TimeModel() const { return Cast<SpeedUpTimeBubbleModel>(Model()); }

  Task<> OnCreateElement() override;
  void ShowLifeTime(const Ref<Timer>& timer);
  Task<> OnTick();
  Task<TimeSpan> LoadTotalTime();
  bool HasPrice() const;

  Ref<TextTarget> _lifeTimeText;
  bool _confirmed = false;

  STORED(SpeedUpTimeBubble, SpeedUpBubble, _lifeTimeText);
};

}  // namespace Tidewell
