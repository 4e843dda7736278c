/*
 * Builds item records and hands them over in two ways. The ordinary command stores the record in
 * the context's items model and then announces it; the local one gives it straight to the
 * provider, without that model or message. The ship box command loads its config first and then
 * runs the ordinary one.
 */
#include "game/location_items/commands/create_item_commands.h"

#include "base/text/text.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/profile/items/i_location_items_model.h"
#include "game/profile/items/location_item_model.h"
#include "game/services/content/commands/config_commands.h"

namespace Tidewell {

Ref<LocationItemModel> NewItemRecord(const std::string& uid, Vector2Int axialPosition, const std::string& state) {
  const auto model = New<LocationItemModel>(LocationItemsUtility::Provider()->NextLocationItemId());
  model->uid = uid;
  model->state = state;
  model->SetAxialPosition(axialPosition);
  return model;
}

// The command is taken by value, so the coroutine owns its copy and a caller may start a temporary
// one without waiting.
Task<Ref<ILocationItemModel>> CreateLocationItemCommand::Execute(this CreateLocationItemCommand self) {
  if (const auto config = As<BaseLocationItemConfig>(self.Config))
    Message::LocationItem::Config::Loaded::Publish(config);

  const std::string& state = IsBlank(self.State) ? self.Config->StartStateId() : self.State;
  const Ref<LocationItemModel> model = NewItemRecord(self.Config->Uid(), self.AxialPosition, state);
  model->contracts = self.Contracts;
  // Data that is not an object leaves the record's default in place.
  if (self.Data.IsObject()) model->data = self.Data;
  // An id of 0 means none was asked for, and the provider's new id stays.
  if (self.ItemUid != 0) model->SetItemId(self.ItemUid);

  const Ref<ILocationItemsModel> items = LocationItemsUtility::TryGetItemsModel(*self.Context);
  // Without an items model nothing is stored or announced, and the caller gets null.
  if (!items) co_return nullptr;
  items->SetLocationItemModel(model->ItemId(), model);
  // Published after storing, so a listener that looks the item up in the model finds it.
  Message::LocationItem::Create::Publish(model);
  co_return model;
}

Task<> CreateLocalLocationItemCommand::Execute() const {
  return LocationItemsUtility::Provider()->AddLocationItem(NewItemRecord(Uid, AxialPosition, StateId));
}

Task<Ref<ILocationItemModel>> CreateAnyShipBoxItemCommand::Execute(this CreateAnyShipBoxItemCommand self) {
  const auto config = co_await LoadLocationItemConfigCommand<ILocationItemConfig>("any_ship_box").Execute();
  co_return co_await CreateLocationItemCommand{
      .Context = self.Context, .Config = config, .AxialPosition = self.AxialPosition, .Data = self.Data}
      .Execute();
}

}  // namespace Tidewell
