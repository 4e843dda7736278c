#pragma once

#include "base/async/busy_flag.h"
#include "game/economy/consumables/consumable_info.h"
#include "game/economy/consumables/popups/spend_consumable_popup_model.h"
#include "game/economy/drops/simple_item_with_drop_state.h"

namespace Tidewell {

// An item that wants to be fed before it gives its drop.
class FeedAnimalStateConfig final : public SimpleItemWithDropStateConfig {
public:
  using ButtonBehaviour = SpendConsumablePopupModel::ButtonBehaviour;

  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;

  const std::vector<ConsumableInfo>& SpentConsumables() const { return _spentConsumables; }
  bool SkipConsumablePopup() const { return _skipConsumablePopup; }
  bool UseSpendToolPopup() const { return _useSpendToolPopup; }

  // Without its actions.
  Ref<SpendConsumablePopupModel> CreatePopupModel() const;

private:
  std::vector<ConsumableInfo> _spentConsumables;
  TextKey _headerLocalizationKey;
  TextKey _descriptionLocalizationKey;
  TextKey _buttonLocalizationKey;
  ButtonBehaviour _spendConsumablesButtonBehaviour = ButtonBehaviour::AlwaysShowAndInteract;
  bool _skipConsumablePopup = false;
  bool _useSpendToolPopup = false;  // Takes one of the first entry, as a tool.

  STORED(FeedAnimalStateConfig, SimpleItemWithDropStateConfig, _spentConsumables, _headerLocalizationKey,
         _descriptionLocalizationKey, _buttonLocalizationKey, _spendConsumablesButtonBehaviour, _skipConsumablePopup,
         _useSpendToolPopup);
};

class FeedAnimalState final : public SimpleItemWithDropState {
public:
  // Cancelled when the player does not pay.
  Task<> TryFeed();

private:
  const FeedAnimalStateConfig& FeedConfig() const { return dynamic_cast<const FeedAnimalStateConfig&>(Config()); }
  Task<> OnEnter() override;
  void OnExit() override;
  void OnViewClick() override;
  Ref<ClickableBubbleModel> CreateCollectBubbleModel() override;

  Ref<IUiElementPresenter> _spendPopupPresenter;  // Null while the state is not entered.
  BusyFlag _paying;
};

}  // namespace Tidewell
