/*
 * Implements a map item as a thin layer over its state machine. The config and the stored model
 * give its identity and size, while what it does is passed on to the active state or to the
 * machine. The machine is built once the object exists, and callers then decorate, prepare and
 * enter the first state through it.
 */
#include "game/location_items/item/location_item.h"

#include "game/core/collections/lists.h"
#include "game/economy/consumables/traits/consumable_traits.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/decorators/state_decorator.h"
#include "game/location_items/item/location_item_fsm.h"
#include "game/profile/items/i_location_item_model.h"

namespace Tidewell {

Ref<IState> ILocationItem::RawState() const {
  const auto decorator = As<IStateDecorator>(ActiveState());
  return decorator ? decorator->GetRawSate() : ActiveState();
}

// The header only forward-declares the config class, so the conversion to IConfig is made here,
// where the class is complete. The config must not be null.
const IConfig& ILocationItem::Traits() const { return *Config(); }

LocationItem::LocationItem(Ref<BaseLocationItemConfig> config, Ref<ILocationItemModel> model,
                           Ref<IDecoratorConfig> defaultDecorator)
    : _config(std::move(config)), _itemModel(std::move(model)), _defaultDecorator(std::move(defaultDecorator)) {}

// The machine takes a reference to this item, so it is made here and not in the constructor. It
// keeps that reference weak, so the two do not hold each other alive. The first state is created
// at once, but is neither decorated nor prepared yet.
void LocationItem::OnConstructed() {
  _fsm = New<LocationItemFsm>(_config->StateConfigs(), _defaultDecorator, this, _itemModel);
  _fsm->Prepare(_itemModel->State());
}

const std::string& LocationItem::Uid() const { return _config->Uid(); }

uint32_t LocationItem::ItemId() const { return _itemModel->ItemId(); }

Vector2Int LocationItem::Dimensions() const { return _config->Dimensions(); }

const std::string& LocationItem::LocationItemKind() const { return _config->LocationItemKind(); }

LocationItemLogicFlags LocationItem::LogicFlags() const { return ActiveState()->GetLocationItemLogicFlags(); }

Ref<IState> LocationItem::ActiveState() const { return _fsm->ActiveState(); }

void LocationItem::SetVisibleAlpha(float alpha) {
  _visibleAlpha = alpha;
  // The value is kept even when there is no state to take it.
  if (const auto state = ActiveState()) state->SetVisibleAlpha(alpha);
}

void LocationItem::PrepareDecorators() { _fsm->PrepareDecorators(_itemModel->State()); }

Task<> LocationItem::Prepare() { co_await _fsm->Start(); }

Task<> LocationItem::Enter() { co_await _fsm->Enter(); }

void LocationItem::Dispose() { _fsm->Dispose(); }

bool LocationItem::ContainsState(const std::string& stateId) const { return _fsm->ContainsState(stateId); }

Task<> LocationItem::SwitchState(std::string newStateId) { co_await _fsm->SwitchState(std::move(newStateId)); }

Task<> LocationItem::DecorateState(Ref<IDecoratorConfig> decoratorConfig) {
  co_await _fsm->DecorateState(std::move(decoratorConfig));
}

void LocationItem::UpdatePosition(Vector2Int axialPosition) {
  // The state moves first: sorting registers the view's parts again, and must find them in their
  // new place.
  ActiveState()->UpdatePosition(axialPosition);
  _fsm->UpdateSorting();
}

void LocationItem::UpdateContract(const Ref<Contract>& contract, bool isNew) {
  ActiveState()->UpdateContract(contract, isNew);
}

std::vector<Ref<IItemConsumableAttachment>> LocationItem::GetRequiredAttachments() const {
  std::vector<Ref<IItemConsumableAttachment>> attachments;
  // This asks the outermost decorator when there is one, not the raw state. The config's own
  // attachments are added after it, and duplicates are kept.
  if (const auto container = As<IAttachmentContainer>(ActiveState()))
    attachments = container->GetAttachmentsOf<IItemConsumableAttachment>();
  if (const auto trait = TryGetTrait<IConsumablesAttachmentTrait>()) AddRange(attachments, trait->Attachments());
  return attachments;
}

}  // namespace Tidewell
