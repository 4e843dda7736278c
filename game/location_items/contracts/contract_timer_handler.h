#pragma once

#include "base/events/bind.h"
#include "base/time/date_time.h"

namespace Tidewell {

class Contract;
class Timer;

// A running contract and its countdown.
class ContractTimerHandler final : public virtual Object {
public:
  using ReadyCallback = std::function<void(const Ref<ContractTimerHandler>&)>;

  ContractTimerHandler(Ref<Contract> contract, ReadyCallback onReady);

  const Ref<Contract>& GetContract() const { return _contract; }
  const Ref<Timer>& GetTimer() const { return _timer; }  // Null before Start.

  // Replaces the countdown. One that is already due is ready inside this call.
  void Start(DateTime endDate);
  void ForceComplete();
  void Dispose();

private:
  void Ready();

  Ref<Contract> _contract;
  ReadyCallback _onReady;
  Ref<Timer> _timer;
  bool _isWaiting = false;
};

}  // namespace Tidewell
