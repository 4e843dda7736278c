/*
 * Changes the record of a placed item, stores it, and tells the rest of the game by message where
 * others must react. Moving, removing and switching state work on the location of the context they
 * are given, and a move or a switch is announced only if that location had an items model to store
 * into. Stage, sub-state, end time and resource go through StoreLocationItemModel instead and
 * publish nothing here. The record is the live item's own object, changed in place before it is
 * stored.
 */
#include "game/location_items/commands/item_commands.h"

#include "game/core/collections/lists.h"
#include "game/location/camera/camera_service.h"
#include "game/location/camera/camera_utility.h"
#include "game/location/grid/location_grid.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location_items/data/item_records.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/states/state.h"
#include "game/location_items/states/state_abilities.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/profile/items/i_location_items_model.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/state/state_model.h"

namespace Tidewell {
namespace {

// False when the context's location has no items model.
bool TryStoreRecord(const Context& context, const Ref<ILocationItemModel>& model) {
  const Ref<ILocationItemsModel> items = LocationItemsUtility::TryGetItemsModel(context);
  // Filed under the record's own item id, so the id must be set before this is called.
  if (items) items->SetLocationItemModel(model->ItemId(), model);
  return items != nullptr;
}

}  // namespace

Task<> StoreLocationItemModel(const Ref<ILocationItemModel>& model) {
  // Captures the reference by value, so the record stays alive for as long as the command keeps
  // the function.
  const auto store = [model](const Ref<ILocationItemsModel>& items) {
    items->SetLocationItemModel(model->ItemId(), model);
  };
  return UpdateModelCommand<ILocationItemsModel>(store).Execute();
}

Task<> DestroyLocationItemCommand::Execute() const {
  // A state without IDestroyableState makes this a no-op that still finishes normally.
  if (const auto state = As<IDestroyableState>(Item->ActiveState())) state->Destroy();
  return {};
}

Task<> MoveLocationItemCommand::Execute(this MoveLocationItemCommand self) {
  const Ref<ILocationItemModel> model = self.Item->Model();
  // Read before the new position is set, because the message carries both cells and the record
  // keeps just one.
  const Vector2Int previous = model->AxialPosition();
  model->SetAxialPosition(self.TargetAxialPosition);
  // Written on every move, with false as well, and whether or not the record can be stored.
  ProfileServiceUtility::GetModel<IStateModel>()->SetMoverUsed(self.DoSetMoverUsed);
  if (TryStoreRecord(*self.Context, model))
    Message::LocationItem::Move::Publish(model->ItemId(), self.TargetAxialPosition, previous);
  co_return;
}

Task<> RemoveLocationItemCommand::Execute(this RemoveLocationItemCommand self) {
  // The ids are taken while the items are still in place, and both the removal and the message
  // work from them. An empty list still sends its message.
  const auto itemIds = GetConverted(self.Items, [](const Ref<ILocationItem>& item) { return item->ItemId(); });
  LocationItemsUtility::RemoveLocationItems(*self.Context, itemIds);
  Message::LocationItem::Remove::Publish(itemIds, self.DropConsumables);
  co_return;
}

Task<> UpdateLocationItemStateCommand::Execute(this UpdateLocationItemStateCommand self) {
  const Ref<ILocationItemModel> model = self.Item->Model();
  model->SetState(self.State);
  // Published after the record is changed and stored, so a subscriber that reads the record finds
  // the new state.
  if (TryStoreRecord(*self.Context, model)) Message::LocationItem::State::Switch::Publish(model->ItemId(), self.State);
  co_return;
}

Task<> UpdateLocationItemStageCommand::Execute() const {
  Item->Model()->SetStage(Stage);
  return StoreLocationItemModel(Item->Model());
}

Task<> UpdateLocationItemSubStateCommand::Execute() const {
  Item->Model()->SetSubState(SubState);
  return StoreLocationItemModel(Item->Model());
}

Task<> UpdateLocationItemEndTimeCommand::Execute() const {
  Item->Model()->SetEndTime(EndTime);
  return StoreLocationItemModel(Item->Model());
}

Task<> UpdateLocationItemResourceCommand::Execute() const {
  SetResource(*Item->Model(), Resource);
  return StoreLocationItemModel(Item->Model());
}

Task<Ref<ILocationItem>> TryFindLocationItemCommand::Execute(this TryFindLocationItemCommand self) {
  const auto grid = LocationUtility::Service()->GetLocationGrid(LocationGridType::Default);
  const Vector2Int middle = grid->GetAxialPosition(CameraUtility::GetCameraService()->GetWorldCenter());
  const LocationItems items = LocationItemsUtility::Provider()->TryGetLocationItems(self.Uid);
  // Checked before the search for the nearest, which needs at least one item to choose from.
  if (items.empty()) co_return nullptr;
  co_return GetWithMin(items,
                       [&](const auto& item) { return LocationItemsUtility::DistancePower2(*item->Model(), middle); });
}

}  // namespace Tidewell
