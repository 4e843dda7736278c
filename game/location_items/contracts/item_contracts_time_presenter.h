#pragma once

#include <vector>

#include "game/location_items/contracts/contract_presenter.h"

namespace Tidewell {

class AttachmentContainer;
class ContractTimerHandler;
class ITimeService;
class Timer;

// Runs an item's contracts by the clock, one at a time. Making one catches up on the time that has passed, before
// anybody can have subscribed: read the contracts afterwards.
class ItemContractsTimePresenter final : public IContractPresenter {
public:
  ItemContractsTimePresenter(Ref<ITimeService> timeService, const Ref<ILocationItem>& item)
      : IContractPresenter(item), _timeService(std::move(timeService)) {}

  const Ref<ITimeService>& GetTimeService() const { return _timeService; }

  // `processTime` is when it will be ready. A queued contract starts when the one before it ends.
  void StartContract(const Ref<Contract>& contract, const Ref<ContractConfig>& config, DateTime processTime);
  void QueueUpContract(const Ref<Contract>& contract, const Ref<ContractConfig>& config, DateTime processTime);
  void UpdateContractTimestamp(const Ref<Contract>& contract, DateTime timestamp);

  // Ends a running contract now.
  void CompleteContract(const Ref<Contract>& contract);

  // Empties the slot of a collected contract, and sorts the item's contracts.
  void ReleaseContract(const Ref<Contract>& contract, const Ref<ContractConfig>& config,
                       const Ref<AttachmentContainer>& attachments);

  // Only running contracts have timers: for the others these are null, and zero.
  const std::vector<Ref<ContractTimerHandler>>& ContractTimerHandlers() const { return _contractTimerHandlers; }
  Ref<ContractTimerHandler> GetMinContractTimer() const;
  Ref<Timer> GetTimer(const Ref<Contract>& contract) const;
  TimeSpan GetTimeToReady(const Ref<Contract>& contract) const;

  void Dispose() override;

private:
  void InitializeContractsData() override;
  bool OnContractRuns(const Ref<Contract>& contract) override;
  void OnContractStops(const Ref<Contract>& contract) override;
  void OnReady(const Ref<ContractTimerHandler>& handler);
  Task<> Release(Ref<Contract> contract, Ref<ContractConfig> config, Ref<AttachmentContainer> attachments);
  Ref<ContractTimerHandler> HandlerOf(const Contract& contract) const;

  Ref<ITimeService> _timeService;
  std::vector<Ref<ContractTimerHandler>> _contractTimerHandlers;
};

}  // namespace Tidewell
