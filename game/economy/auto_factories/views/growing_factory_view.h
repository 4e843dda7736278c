#pragma once

#include "game/economy/auto_factories/views/base_auto_factory_view.h"

namespace Tidewell {

class Timer;

// A view whose product grows in stages: all but the last share the contract's time, and the last is the ripe one.
class GrowingFactoryView : public BaseAutoFactoryView {
public:
  void SetupTimeToReady(const Contract& contract, TimeSpan duration, DateTime endTime) final;

protected:
  virtual int StagesCount() const = 0;
  virtual void ShowStage(int stage) = 0;

  void SetCompleteSkin();
  void StopGrowing();

private:
  void OnRelease() final;
  void UpdateSkin(int earliestStage);

  TimeSpan _duration{};
  DateTime _endTime;
  Ref<Timer> _timer;

  STORED(GrowingFactoryView, BaseAutoFactoryView);
};

}  // namespace Tidewell
