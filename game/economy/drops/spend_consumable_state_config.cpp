/*
 * Creates the state of an item with a price, fills the model of its price popup from the stored
 * settings, and reports a price without entries as a problem.
 */
#include "game/economy/drops/spend_consumable_state_config.h"

#include "engine/render/sprite.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/drops/spend_consumable_item_state.h"
#include "game/location_items/attachments/attachment_container.h"

namespace Tidewell {

REGISTER_CHECKED_STORED(SpendConsumableStateConfig);

Ref<IState> SpendConsumableStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<SpendConsumableItemState>(model, item);
}

// Gives a new model on each call, so the state can add its own button and lens actions without
// touching the config or another item's popup.
Ref<SpendConsumablePopupModel> SpendConsumableStateConfig::CreatePopupModel() const {
  const auto model = New<SpendConsumablePopupModel>();
  model->Consumables = _costConsumables;
  model->HeaderLocalizationKey = _headerLocalizationKey;
  model->BodyLocalizationKey = _bodyLocalizationKey;
  model->ButtonLocalizationKey = _buttonLocalizationKey;
  model->ShowCurrentAmount = true;
  model->DisableBuyMissings = _disableBuyMissings;
  model->IsEmptyBody = _isEmptyDescription;
  model->Behaviour = _spendConsumablesButtonBehaviour;
  return model;
}

// A price of nothing would give the item away.
std::vector<std::string> SpendConsumableStateConfig::Validate() const {
  if (_costConsumables.empty()) return {"_costConsumables has no entry"};
  // An empty list means that no problem was found.
  return {};
}

}  // namespace Tidewell
