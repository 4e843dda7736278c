#pragma once

#include "base/async/busy_flag.h"
#include "game/economy/factories/bubble/factory_bubble_model.h"
#include "game/economy/factories/factory_state_config.h"
#include "game/economy/factories/factory_view.h"
#include "game/location_items/contracts/production_event_type.h"
#include "game/location_items/states/base_state.h"

namespace Tidewell {

class IUiElementPresenter;

// A factory's queue: the player fills its slots from the bubble, they run one at a time, and a tap collects the first
// that is ready. What is paid for in diamonds or boosters is in factory_purchases.cpp.
class FactoryState final : public BaseState<FactoryStateConfig, FactoryView> {
public:
  // Each is ignored while another of its kind is being paid for.
  Task<> TryStartContractCommand(std::string contractUid);
  Task<> SpeedUpContractCommand(int recordUid, bool withBooster);
  Task<> BuySlotCommand() { return BuySlot(false); }
  Task<> BuySlotWithBooster() { return BuySlot(true); }

  Task<> CollectContractCommand(int recordUid, bool openOnFailure);

  // In the order of the queue.
  Task<std::vector<FactoryQueueEntry>> GetContractInfos();
  int GetSlotCost() const;
  int GetCompletedContractsCount(const std::string& contractUid) const;
  Task<int> GetMaxCompletedContractsCount(std::string contractUid) const;

  // Whether a speed-up of that product needs no second press.
  Task<bool> SpeedUpConfirmed(std::string contractUid) const;

private:
  using SlotTest = bool (Contract::*)() const;
  enum class Collected { Yes, AlreadyGone, NoRoom };

  Task<> OnPrepare() override;
  Task<> OnEnter() override;
  void OnExit() override;
  void ApplyTool(const Ref<Tool>& tool, const Ref<IToolTarget>& target, InteractionMask mask) override;
  bool IsStorageLimitedInExpedition() const override { return true; }

  void CreatePresenters();
  Ref<FactoryBubbleModel> CreateFactoryBubbleModel();
  void CreateMissingSlots();
  void OnClick();
  void OnContractCompleted(const Ref<Contract>& contract);
  void AnnounceCompleted() const;
  void ShowBubble() const;
  void Refresh() const;
  void UpdateFlashState() const;

  void SayQueueFull() const;
  void Enqueue(const Ref<Contract>& slot, const Ref<ContractConfig>& product) const;
  Task<> CountStart(std::string contractUid);
  // A speed-up's collection announces the take before the rewards, a tap's after them.
  enum class TakenAnnounced { AfterRewards, BeforeRewards };
  Task<Collected> Collect(Ref<Contract> contract, Ref<ContractConfig> product, std::string reason,
                          TakenAnnounced taken = TakenAnnounced::AfterRewards);

  Task<bool> PayForSpeedUp(std::string contractUid, int price, bool withBooster,
                           std::function<bool()> stillWanted) const;
  void FinishAtOnce(const Ref<Contract>& contract) const;
  Task<> BuySlot(bool withBooster);
  static void ForgetLastSpeedUp();

  Ref<Contract> FirstSlot(SlotTest test) const;
  Ref<Contract> SlotOf(int recordUid) const;
  Ref<ContractConfig> ProductOf(const std::string& contractUid) const;
  Ref<ContractState> CounterOf(const std::string& contractUid) const;
  void Publish(ProductionEventType type, const Ref<ContractConfig>& product) const;

  std::vector<Ref<ContractConfig>> _contractConfigs;
  Ref<ItemContractsTimePresenter> _contractPresenter;
  Ref<FactoryBubbleModel> _factoryBubbleModel;
  Ref<IUiElementPresenter> _factoryBubblePresenter;
  Ref<IUiElementPresenter> _factoryReadyBubblePresenter;
  BusyFlag _starting;
  BusyFlag _speedingUp;
  BusyFlag _buyingSlot;
};

}  // namespace Tidewell
