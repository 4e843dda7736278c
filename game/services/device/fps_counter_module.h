#pragma once

#include "base/time/time_span.h"
#include "game/core/providers/logic_module.h"
#include "game/services/device/device_service.h"

namespace Tidewell {

// Counts frames. Once in a session, after its first minutes, it reports their median and mean rate.
class FpsCounterModule final : public BaseLogicModule, public IFspCounterModule {
public:
  float Fps() const override { return _realTimeFps; }

private:
  Task<> OnInitialize() override;
  void OnRelease() override;
  void OnUpdate();
  Task<> SampleMinutes();

  int _frames = 0;
  int _realTimeFrames = 0;
  float _realTimeFps = 0;
  TimeSpan _realTimeLastInterval{};
  Subscription _eachFrame;
  CancellationSource _sampling;
};

}  // namespace Tidewell
