#pragma once

#include "base/async/busy_flag.h"
#include "game/economy/insects/house/insect_house_state_config.h"
#include "game/economy/insects/house/insect_house_view.h"
#include "game/location_items/states/base_state.h"

namespace Tidewell {

class BaseUiElementModel;
class ItemContractsPresenter;
class IUiElementPresenter;
class StepContractConfig;

// An insect house with its one contract, whose counter the product provider raises. The state sells the insects, hands
// out the product, and shows the counter as the insects land.
class InsectHouseState final : public BaseState<InsectHouseStateConfig, InsectHouseView> {
public:
  // Cancelled when the player does not pay.
  Task<> BuyInsectCommand();
  void CollectContractCommand();
  Task<> OnSpeedUpAction();
  int GetInsectCost() const;

  // Behind the stored counter while insects are on their way.
  int64_t ShownResource() const { return _resource; }

private:
  Task<> OnPrepare() override;
  Task<> OnEnter() override;
  void OnExit() override;
  void ApplyTool(const Ref<Tool>& tool, const Ref<IToolTarget>& target, InteractionMask mask) override;

  void InitializeContracts();
  void OnContractCreate(const Ref<Contract>& contract);
  void OnContractProcessing();
  void Collect();
  bool CanCollect() const;

  void SubscribeToMessages();
  void OnTakeOff();
  void OnLanded();
  int64_t StoredResource() const;
  void ShowResource(int64_t resource);

  // In insect_house_state_bubbles.cpp.
  void CreateBubbles();
  Ref<BaseUiElementModel> CreateProgressBubbleModel();
  Ref<BaseUiElementModel> CreateRemainBubbleModel();
  Ref<BaseUiElementModel> CreateHouseBubbleModel();
  void OnClick();
  void ShowProgressBubble();
  void HideBubbles();
  void TryShowPlantBubble();
  bool HasNeededPlant() const;

  Ref<StepContractConfig> _contractConfig;
  Ref<Contract> _contract;
  Ref<ItemContractsPresenter> _contractsPresenter;  // Null while the state is not entered.
  Ref<IUiElementPresenter> _progressBubblePresenter;
  Ref<IUiElementPresenter> _remainBubblePresenter;
  Ref<IUiElementPresenter> _insectHouseBubblePresenter;
  Ref<IUiElementPresenter> _plantBubblePresenter;
  int64_t _resource = 0;
  int _flyingInsects = 0;
  BusyFlag _buying;
};

}  // namespace Tidewell
