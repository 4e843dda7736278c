/*
 * Brings the saved items of a location to life and then keeps the live items, their indexes and
 * the grid's cell masks in step. OnRun() loads the models, starts the modules, creates and
 * prepares the items, and only then listens for messages that create, remove, move or change them.
 * A record becomes a live item, a placeholder when its config or state is unknown, or nothing when
 * a limit skips it. Waits for loading carry the token of the current run, which OnRelease()
 * cancels.
 */
#include "game/location_items/provider/base_location_items_provider.h"

#include "base/async/when.h"
#include "base/text/format.h"
#include "game/core/application/application_utility.h"
#include "game/core/collections/lists.h"
#include "game/core/global/global.h"
#include "game/core/global/global_constants.h"
#include "game/core/lifetime/initializable.h"
#include "game/core/log/log.h"
#include "game/economy/levels/user_level_messages.h"
#include "game/location/config/initial_location_data_config.h"
#include "game/location/grid/location_grid.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/objects/location_objects_module.h"
#include "game/location/sorting/renderable_components_controller.h"
#include "game/location_items/configs/location_item_config.h"
#include "game/location_items/contracts/contract_messages.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/placement/placement_preview.h"
#include "game/location_items/pointers/location_pointers_controller.h"
#include "game/location_items/provider/item_inspector.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/provider/placeholder_sizer.h"
#include "game/location_items/states/state.h"
#include "game/location_items/states/state_abilities.h"
#include "game/location_items/views/view.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/profile/items/i_location_items_model.h"
#include "game/profile/items/removed_location_items_model.h"
#include "game/profile/service/model_sources.h"
#include "game/services/content/commands/asset_references.h"
#include "game/services/content/commands/config_commands.h"

namespace Tidewell {
namespace {

Ref<ILocationGrid> ItemGrid() { return LocationUtility::Service()->GetLocationGrid(LocationGridType::Default); }

// The config is the shared dummy one, but the model stays the record's own, so the placeholder
// keeps its id and position.
Ref<DummyLocationItem> NewPlaceholder(const Ref<ILocationItemModel>& model) {
  return New<DummyLocationItem>(Global::Config::GetDummyLocationItemConfig(), model);
}

}  // namespace

REGISTER_STORED(BaseLocationItemsProvider);

Task<> BaseLocationItemsProvider::OnRun() {
  // A new source for each run, because OnRelease() leaves the old one cancelled.
  _running = {};
  const CancellationToken running = _running.Token();
  const Ref<IModelSource> models = co_await LoadModels().WithToken(running);
  co_await SetUpInitialItems(models).WithToken(running);

  // This has to exist before the first item is indexed, as AddToIndexes() registers items with it.
  _locationObjectsModule = New<LocationObjectsModule>();
  _modules = {_locationObjectsModule, New<ItemInspector>()};
  AddRange(_modules, co_await CreateModules().WithToken(running));
  co_await InitializeAll(_modules).WithToken(running);
  // The limits come from one of the modules and are asked in CreateLocationItem(), so this belongs
  // between the two steps.
  SetUpLimits();
  co_await PrepareItems(models);
  OnItemsCreated();

  // Subscribed only after the saved items are in place, so that the handlers work on a complete
  // index.
  SubscribeToItemMessages();
  // An item may remove another as it enters.
  for (const auto& item : GetLocationItems())
    if (TryGetLocationItem(item->ItemId()) == item) item->Enter().Forget();
  _locationPointersController = New<LocationPointersController>();
  _locationPointersController->Initialize();
  _subscriptions +=
      ApplicationUtility::FrameEvent().Subscribe([] { RenderableComponentsController::Default()->Update(); });
}

void BaseLocationItemsProvider::OnRelease() {
  // Cancelled first, so that loads still under way do not go on to add items to a provider that is
  // being taken down.
  _running.Cancel();
  if (const auto pointers = std::exchange(_locationPointersController, nullptr)) pointers->Release();
  ReleaseAll(std::exchange(_modules, {}));
  _locationObjectsModule = nullptr;
  _subscriptions.Clear();
  // The handlers are gone by now, so whatever an item publishes while it is disposed no longer
  // reaches this provider. The index is dropped as a whole afterwards, without
  // RemoveFromIndexes(), which needs the module cleared above.
  for (const auto& item : GetLocationItems()) item->Dispose();
  _index = {};
  _limits.reset();
}

// A map without a first layout simply starts empty.
Task<> BaseLocationItemsProvider::SetUpInitialItems(Ref<IModelSource> models) {
  const AssetReference reference = InitialDataReference();
  if (!reference.IsSet()) co_return;
  // The config is loaded for manual release and is needed only while the records are set up, hence
  // the matching release below.
  const auto config = co_await Load<IInitialLocationDataConfig>(reference, Global::MANUAL_RELEASE_TRIGGER);
  LocationItemsUtility::SetupInitialLocationItems(*models, *config);
  co_await ReleaseAssetCommand(reference).Execute();
}

Task<> BaseLocationItemsProvider::PrepareItems(Ref<IModelSource> models) {
  const CancellationToken running = _running.Token();
  RenderableComponentsController::Default()->Prepare();
  const auto itemsModel = models->GetModel<ILocationItemsModel>();
  const auto records = co_await itemsModel->GetLocationItemModels().WithToken(running);

  // Also the ids of the records that get no live item: a new item must never take the place of one.
  for (const auto& info : itemsModel->LocationItemInfos()) ReserveId(info->ItemId());
  for (const uint32_t itemId : models->GetModel<IRemovedLocationItemsModel>()->ItemIds()) ReserveId(itemId);

  const auto creations = GetConverted(records, [this](const auto& record) { return CreateLocationItem(record); });
  // Records are created side by side, and a record that a limit skipped gives null here.
  const LocationItems items = co_await WhenAll(creations).WithToken(running);
  std::vector<Task<>> activations;
  for (const auto& item : items)
    if (item && !Is<IDummyLocationItem>(item)) activations.push_back(Activate(item));
  co_await WhenAll(std::move(activations));
  co_await PreparePlaceholders(CastItems<IDummyLocationItem>(items));

  RenderableComponentsController::Default()->Update();
  Message::LocationItem::LocationItemManagerPrepared::Publish();
}

// One after another, so that each sees the cells that those before it have taken.
Task<> BaseLocationItemsProvider::PreparePlaceholders(std::vector<Ref<IDummyLocationItem>> placeholders) {
  const PlaceholderSizer sizer(ItemGrid(), placeholders);
  for (const auto& placeholder : placeholders) {
    // Only a placeholder without a known size gets one here. One whose config was found already
    // has that item's dimensions, say 2 by 3, and keeps them; one at 0 by 0 becomes a square, of a
    // single cell in an expedition.
    if (placeholder->Dimensions().X < 1 || placeholder->Dimensions().Y < 1) {
      const int size = LocationUtility::Service()->IsInExpedition() ? 1 : sizer.SizeOf(placeholder);
      placeholder->SetDimension({size, size});
    }
    co_await Activate(placeholder);
  }
}

Task<Ref<ILocationItem>> BaseLocationItemsProvider::CreateLocationItem(Ref<ILocationItemModel> model) {
  ReserveId(model->ItemId());
  const auto [isFound, config] = co_await TryLoadLocationItemConfigCommand<BaseLocationItemConfig>(model->Uid())
                                     .Execute()
                                     .WithToken(_running.Token());
  if (!config) {
    Log::Warning("[CreateLocationItem] Config is not found! Uid: " + model->Uid());
    // The record is marked as a dummy and put into the dummy config's start state, since its own
    // state means nothing without its config.
    model->SetIsDummy(true);
    model->SetState(Global::Config::GetDummyLocationItemConfig()->StartStateId());
    co_return NewPlaceholder(model);
  }

  // Without limits nothing is skipped. A null result tells callers to pass over the record, whose
  // id stays reserved.
  if (_limits && _limits->IsRequiredSkip(*config, model->AxialPosition())) co_return nullptr;

  const auto item = New<LocationItem>(config, model, DefaultDecorator());
  // The config may no longer know the saved state. The placeholder then takes the real item's
  // size, and the model's state is left as it was.
  if (item->ContainsState(model->State())) co_return item;
  const auto placeholder = NewPlaceholder(model);
  placeholder->SetDimension(item->Dimensions());
  co_return placeholder;
}

// An item whose preparation fails is left out of the map, logged, and the location loads without it.
Task<> BaseLocationItemsProvider::Activate(Ref<ILocationItem> item) {
  // Indexed before the preparation, so a failure has to take the item out again. Its cells are
  // marked only after success, so there are none to clear.
  AddToIndexes(item);
  item->PrepareDecorators();
  try {
    co_await item->Prepare().WithToken(_running.Token());
  } catch (const CancelledError&) {
    throw;
  } catch (const std::exception& error) {
    Log::Error(Format("[PrepareItems] {} ({}) is left out: {}", item->Uid(), item->ItemId(), error.what()));
    RemoveFromIndexes(item);
    item->Dispose();
    co_return;
  }
  MarkCells(*item);
  // False marks an item restored from a record; PrepareAndShow() passes true for a new one.
  Announce(item, false);
}

Task<> BaseLocationItemsProvider::AddLocationItem(Ref<ILocationItemModel> model) {
  const Ref<ILocationItem> item = co_await CreateLocationItem(model);
  if (!item) co_return;
  AddToIndexes(item);
  co_await PrepareAndShow(item);
}

// The item must be in the index before this is called, because the check after the load compares
// it with what the index holds under its id.
Task<> BaseLocationItemsProvider::PrepareAndShow(Ref<ILocationItem> item) {
  co_await item->Prepare().WithToken(_running.Token());
  if (TryGetLocationItem(item->ItemId()) != item) co_return;  // Removed while its view was loading.
  MarkCells(*item);
  item->SetVisibleAlpha(1);
  Announce(item, true);
  item->Enter().Forget();
}

void BaseLocationItemsProvider::Announce(const Ref<ILocationItem>& item, bool isNewInstance) {
  // Listeners hear of the item before its view is initialized. An item without an active state, or
  // whose view needs no initializing, is only announced.
  Message::LocationItem::Created::Publish(item->Model(), isNewInstance);
  const Ref<IState> state = item->ActiveState();
  if (const auto view = state ? As<IInitializable>(state->View()) : nullptr) view->Initialize();
}

void BaseLocationItemsProvider::ReserveId(uint32_t itemId) {
  // Only the highest id counts, so the order of calls does not matter: 7, 3 and 12 leave 12.
  _lastLocationItemId = std::max(_lastLocationItemId, itemId);
}

void BaseLocationItemsProvider::SetUpLimits() {
  const auto shop = TryGetModule<IItemQuantityLimits>();
  // A location without such a module has no limits, and so each use of them elsewhere tests for
  // that first.
  if (!shop) return;
  _limits.emplace(shop);
  _subscriptions += Message::UserLevel::Increased::Subscribe(this, [this] {
    // A new level may change what is allowed, so the counts are taken afresh from the live items.
    _limits.value().Recount(
        [this](const std::string& uid) { return static_cast<int>(TryGetLocationItems(uid).size()); });
  });
}

void BaseLocationItemsProvider::SubscribeToItemMessages() {
  using namespace Message::LocationItem;
  // A refused drop moves nothing; the player only sees the reason at the spot.
  _subscriptions += MoveInvalid::Subscribe(
      this, [](const MoveInvalid& drop) { Placement::ShowRefusal("not_enough_space", drop.TargetPosition); });
  _subscriptions +=
      Create::Subscribe(this, [this](const Create& create) { return OnCreate(create.LocationItemModel); });
  _subscriptions += Message::LocationItem::Remove::Subscribe(
      this, [this](const Message::LocationItem::Remove& remove) { OnRemove(remove.ItemIds, remove.DropConsumables); });
  _subscriptions += Move::Subscribe(
      this, [this](const Move& move) { OnMove(move.ItemId, move.TargetAxialPosition, move.SourceAxialPosition); });
  _subscriptions += State::Switch::Subscribe(this, [this](const State::Switch& change) {
    if (const auto item = FindFor("SwitchLocationItemState", change.ItemId)) item->SwitchState(change.State).Forget();
  });
  _subscriptions += Message::Contract::Update::Subscribe(this, [this](const Message::Contract::Update& update) {
    if (const auto item = FindFor("UpdateLocationItemContract", update.ItemId))
      item->UpdateContract(update.Contract, update.IsNew);
  });
}

Task<> BaseLocationItemsProvider::OnCreate(Ref<ILocationItemModel> model) {
  const Ref<ILocationItem> item = co_await CreateLocationItem(model);
  if (!item) co_return;
  // Indexed before anything is awaited, so that a remove message which arrives while the view
  // loads can find the item.
  AddToIndexes(item);
  Message::LocationItem::BeforePrepare::Publish(model, item->LocationItemKind());
  item->PrepareDecorators();
  co_await PrepareAndShow(item);
}

void BaseLocationItemsProvider::OnRemove(const std::vector<uint32_t>& itemIds, bool dropConsumables) {
  Message::LocationItem::Removed removed;
  for (const uint32_t itemId : itemIds) {
    // An unknown id is logged and passed over; the items already gone must still be told of.
    const Ref<ILocationItem> item = FindFor("RemoveLocationItem", itemId);
    if (!item) continue;
    UnmarkCells(*item, item->Model()->AxialPosition());
    // The consumables are dropped before Dispose(), while the active state that holds them is
    // still in use.
    if (const auto holder = As<IConsumablesHolder>(item->ActiveState()); holder && dropConsumables)
      holder->DropConsumables();
    item->Dispose();
    if (_limits) _limits->OnRemoved(item->Uid());
    // The message keeps the model and the item referenced, so listeners can still read them after
    // both have left the index.
    removed.Items.push_back({item->Model(), item});
    RemoveFromIndexes(item);
  }
  // One message covers the whole batch: for ids 4, 9 and 5 with 9 unknown, it lists 4 and 5.
  Message::LocationItem::Removed::Publish(removed);
}

void BaseLocationItemsProvider::OnMove(uint32_t itemId, Vector2Int target, Vector2Int source) {
  const Ref<ILocationItem> item = FindFor("Messages.LocationItem.Move", itemId);
  if (!item) return;
  // The cells to clear come from the message's source position, not from the model.
  UnmarkCells(*item, source);
  // The index also answers by cell, so the item leaves it under the old position and returns under
  // the new one.
  RemoveFromIndexes(item);
  item->UpdatePosition(target);
  AddToIndexes(item);
  MarkCells(*item);
  Message::LocationItem::Moved::Publish(item, item->LocationItemKind());
}

// The handler name serves only the log; callers must cope with null.
Ref<ILocationItem> BaseLocationItemsProvider::FindFor(std::string_view handler, uint32_t itemId) const {
  Ref<ILocationItem> item = TryGetLocationItem(itemId);
  if (!item) Log::Error(Format("[{}] Not found item by itemId: {}", handler, itemId));
  return item;
}

void BaseLocationItemsProvider::AddToIndexes(const Ref<ILocationItem>& item) {
  // Of two items with the same id the later one wins, and the former leaves the indexes.
  if (const Ref<ILocationItem> former = TryGetLocationItem(item->ItemId())) {
    Log::Warning(Format("Invalid LocationItem with \"itemId: ({})\"! Element with the same 'id' already present.",
                        item->ItemId()));
    RemoveFromIndexes(former);
  }
  _index.Add(item);
  _locationObjectsModule->Register(item);
}

void BaseLocationItemsProvider::RemoveFromIndexes(const Ref<ILocationItem>& item) {
  // Compares the item itself and not just its id, so that an item which has been replaced cannot
  // take its successor out.
  if (TryGetLocationItem(item->ItemId()) != item)
    return Log::Warning(Format("Invalid LocationItem with \"itemId: ({})\"!", item->ItemId()));
  if (_limits) _limits->Release(item->Uid());
  _locationObjectsModule->Unregister(item);
  _index.Remove(item->ItemId());
}

void BaseLocationItemsProvider::MarkCells(const ILocationItem& item) const {
  const Ref<ILocationGrid> grid = ItemGrid();
  // The footprint goes into a member buffer that is shared between calls, so its content is good
  // only until the next one.
  FootprintOf(*item.Config(), item.Model()->AxialPosition(), item.Dimensions(), _footprint);
  for (const Vector2Int cell : _footprint) grid->AddCellMask(cell, TownLocationCellMask::LocationItem);
}

// A cell that another item stands on too stays taken.
void BaseLocationItemsProvider::UnmarkCells(const ILocationItem& item, Vector2Int axialPosition) const {
  const Ref<ILocationGrid> grid = ItemGrid();
  // The item itself does not count, so the result is the same whether or not it is still indexed.
  // If it covers (2, 2) and (3, 2) and another item also stands on (3, 2), only (2, 2) is freed.
  const auto isOther = [&](const Ref<ILocationItem>& other) { return other.Get() != &item; };
  for (const Vector2Int cell : FootprintCells(axialPosition, item.Dimensions()))
    if (std::ranges::none_of(_index.On(cell), isOther)) grid->RemoveCellMask(cell, TownLocationCellMask::LocationItem);
}

}  // namespace Tidewell
