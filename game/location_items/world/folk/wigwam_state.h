/*
 * Declares the stored settings of a hut that takes a delivery, and the state that acts on them.
 * The config makes the state through CreateState, and the state reads its cost, texts, rewards and
 * exit point back through Config(). Its presenters and click subscription are made on entry and
 * dropped on exit.
 */
#pragma once

#include "base/async/busy_flag.h"
#include "game/economy/consumables/consumable_info.h"
#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/states/base_state.h"

namespace Tidewell {

class AttachmentContainer;
class IUiElementPresenter;

// NextState picks one of these, and the delivery leaves through it. State1 is the default.
enum class WigwamStateExitPoints { State1, Final };
ENUM_NAMES(WigwamStateExitPoints, State1, Final);

// A hut that waits for one delivery of goods, pays for it, and goes on through the exit point it names.
class WigwamStateConfig final : public BaseStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;

  const ConsumableInfo& RequiredConsumables() const { return _requiredConsumables; }
  const std::string& SpendConsumablesHeaderKey() const { return _spendConsumablesHeaderKey; }
  const std::string& SpendConsumableDescriptionKey() const { return _spendConsumableDescriptionKey; }
  bool IsEmptyDescription() const { return _isEmptyDescription; }
  const std::string& ButtonLocalizationKey() const { return _buttonLocalizationKey; }
  bool UseDefaultButtonBehaviour() const { return _useDefaultButtonBehaviour; }
  WigwamStateExitPoints NextState() const { return _nextState; }
  const Ref<AttachmentContainer>& Rewards() const { return _rewards; }

private:
  ConsumableInfo _requiredConsumables;
  std::string _spendConsumablesHeaderKey;
  std::string _spendConsumableDescriptionKey;
  bool _isEmptyDescription = false;
  std::string _buttonLocalizationKey;  // Blank for "location_1.ababuin.ok".
  // Chooses between the popup's two always-shown button behaviours: true for the default
  // interaction, false for AlwaysShowAndInteract.
  bool _useDefaultButtonBehaviour = false;
  WigwamStateExitPoints _nextState = WigwamStateExitPoints::State1;
  // May be null, and then the delivery gives nothing.
  Ref<AttachmentContainer> _rewards;

  STORED(WigwamStateConfig, BaseStateConfig, _requiredConsumables, _spendConsumablesHeaderKey,
         _spendConsumableDescriptionKey, _isEmptyDescription, _buttonLocalizationKey, _useDefaultButtonBehaviour,
         _nextState, _rewards);
};

class WigwamState final : public BaseState<WigwamStateConfig> {
  Task<> OnEnter() override;
  void OnExit() override;

  void OnVisibilityChanged(const std::vector<Ref<ILocationItem>>& items);
  void OpenPopup();
  Task<> TryRepair();

  Ref<IUiElementPresenter> _bubble;
  Ref<IUiElementPresenter> _spendItemsPopupPresenter;
  Subscription _clicks;
  // Held while a payment runs; OpenPopup and TryRepair both turn back on it.
  BusyFlag _paying;
  // Set once the goods are paid and the exit point has an action. From then on taps and visibility
  // updates do nothing.
  bool _isDelivered = false;
};

}  // namespace Tidewell
