/*
 * Declares the state that ties a tree's single contract to its view and its two bubbles. Contract
 * events come in through the OnContract handlers, and player actions through ApplyTool,
 * OnViewClick and the two public methods, which the bubbles call too.
 */
#pragma once

#include "base/async/busy_flag.h"
#include "base/time/time_span.h"
#include "game/economy/fruit_trees/fruit_tree_state_config.h"
#include "game/economy/fruit_trees/fruit_tree_view.h"
#include "game/location_items/contracts/production_event_type.h"
#include "game/location_items/states/base_state.h"

namespace Tidewell {

class BaseBubblePresenter;
class BaseUiElementModel;
class ContractConfig;
class ItemContractsTimePresenter;

// A fruit tree with its one contract, which starts again after each harvest but the last. The item's stage counts them.
class FruitTreeState final : public BaseState<FruitTreeStateConfig, FruitTreeView> {
public:
  void TryCollectFruit();
  Task<> SpeedUpContract();

private:
  Task<> OnPrepare() override;
  Task<> OnEnter() override;
  void OnExit() override;
  void ApplyTool(const Ref<Tool>& tool, const Ref<IToolTarget>& target, InteractionMask mask) override;

  void InitializePresenters();
  void InitializeView();
  void OnContractCreate(const Ref<Contract>& contract);
  void OnContractCompleted();
  void OnContractEmpty();
  void StartGrowing();
  void Harvest();
  bool IsRipe() const;
  void SendProductionEvent(ProductionEventType type) const;

  Ref<BaseUiElementModel> CreateProgressBubbleModel();
  Ref<BaseUiElementModel> CreateCollectBubbleModel();
  void OnViewClick();
  void HideBubbles();
  TimeSpan GetTimeToReady() const;
  int GetTimeToCost() const;

  // Loaded in OnPrepare and shared with the callbacks of the progress bubble.
  Ref<ContractConfig> _contractConfig;
  // Null until InitializeView finds one or OnContractCreate delivers it, so methods reachable from
  // the bubbles test it first.
  Ref<Contract> _contract;
  Ref<ItemContractsTimePresenter> _contractPresenter;  // Null while the state is not entered.
  Ref<BaseBubblePresenter> _progressBubblePresenter;
  Ref<BaseBubblePresenter> _collectBubblePresenter;
  // Held for the whole of SpeedUpContract, including the wait for payment, to keep a second one
  // from starting.
  BusyFlag _speedingUp;
};

}  // namespace Tidewell
