#pragma once

#include "base/async/busy_flag.h"
#include "game/economy/animals/yard_state_config.h"
#include "game/economy/animals/yard_view.h"
#include "game/economy/boosters/booster_messages.h"
#include "game/location_items/contracts/production_event_type.h"
#include "game/location_items/states/base_state.h"

namespace Tidewell {

class BaseBubblePresenter;
class BaseUiElementModel;
class ContractConfig;
class ContractTimerHandler;
class ItemContractsTimePresenter;

// An animal yard. Each of its contracts is one animal: empty while it is hungry, then running, then ready.
class YardState final : public BaseState<YardStateConfig, YardView> {
public:
  // These end as cancelled when the player does not pay. Without a uid, any animal that fits is taken.
  Task<> OnAddAnimalClick();
  Task<> OnFeedAnimalClick(std::optional<int> contractUid);
  Task<> FeedAllAnimals();
  Task<> OnCollectAnimalClick(std::optional<int> contractUid);
  Task<> CompleteSpeedUp();

  int GetAnimalCost() const;

  void UpdateContract(const Ref<Contract>& contract, bool isNew) override { ShowContract(contract, isNew).Forget(); }

private:
  Task<> OnPrepare() override;
  Task<> OnEnter() override;
  void OnExit() override;
  void ApplyTool(const Ref<Tool>& tool, const Ref<IToolTarget>& target, InteractionMask mask) override;
  Vector3 ContractPivot() const override;

  Task<> FeedDragged(std::optional<int> contractUid);
  Task<> StartContractCmd(Ref<Contract> contract);
  Task<> ShowContract(Ref<Contract> contract, bool isNew);
  Task<std::string> LoadSkinName();
  Task<> RefreshSkin();
  void OnBoosterActivated(const Message::Booster::Activated& booster);
  void OnBoosterEnd(const Message::Booster::End& booster);
  Task<TimeSpan> GetTotalPoints();
  Ref<Contract> FindAnimal(AnimalState state, std::optional<int> contractUid) const;
  Ref<ItemConsumableConfig> GetCostItemConsumableConfig() const;
  void SendProductionEvent(ProductionEventType type) const;

  // In yard_state_bubbles.cpp.
  Ref<BaseUiElementModel> CreateYardBubbleModel();
  Ref<BaseUiElementModel> CreateProgressBubbleModel();
  Task<> FeedFromBubble(std::optional<int> contractUid);
  void ShowBubbles();
  void HideBubbles();
  int GetContracts(bool completed) const;
  Ref<ContractTimerHandler> GetReadyContractTimerHandler() const;
  TimeSpan GetTimeToReady() const;
  int GetSpeedUpCost() const;

  Ref<ContractConfig> _contractConfig;
  Ref<ItemContractsTimePresenter> _contractPresenter;  // Null while the state is not entered.
  Ref<BaseBubblePresenter> _progressBubblePresenter;
  Ref<BaseBubblePresenter> _yardBubblePresenter;
  Ref<Contract> _contractStarted;
  bool _feedAllAnimalsAtOnce = false;
  BusyFlag _buyingAnimal;
  BusyFlag _speedingUp;
  BusyFlag _offeringFeed;  // One offer for a drag, wherever it goes over the yard.
  BusySet<int> _contractsBeingFed;
};

}  // namespace Tidewell
