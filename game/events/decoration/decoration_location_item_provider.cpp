/*
 * Builds the bar's items from the profile's records and keeps them in three indexes: a list in
 * creation order and maps by uid and by kind. A run clears the indexes, lets the initial setup act
 * on the records, creates and activates an item for each record with a config, then listens for
 * remove and switch messages and enters the items one by one. Creation, removal and lookups share
 * the indexes, so items go in through Index and out through Unindex. Release drops the
 * subscriptions before disposing the items.
 */
#include <map>
#include <stdexcept>
#include <unordered_map>

#include "base/text/format.h"
#include "engine/loop/waits.h"
#include "game/core/application/application_utility.h"
#include "game/core/collections/lists.h"
#include "game/core/global/global.h"
#include "game/core/global/global_constants.h"
#include "game/core/lifetime/initializable.h"
#include "game/core/log/log.h"
#include "game/core/providers/base_provider.h"
#include "game/location/config/initial_location_data_config.h"
#include "game/location/config/location_config.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/sorting/renderable_components_controller.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/states/state.h"
#include "game/location_items/states/state_abilities.h"
#include "game/location_items/views/view.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/profile/items/i_location_items_model.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/service/model_sources.h"
#include "game/services/content/commands/asset_references.h"
#include "game/services/content/commands/config_commands.h"

namespace Tidewell {

namespace {

// Being noreturn, it can be the whole body of an override that has to return a value.
[[noreturn]] void NotSupported(const char* what) {
  throw std::logic_error(std::string("[DecorationLocationItemProvider] ") + what + " is not implemented");
}

}  // namespace

// The items of the beach bar, which has no grid, shop, placing or character: built from the records, indexed by id,
// uid and kind, removed and switched on request. Questions about cells, sizes and order are not for it.
class DecorationLocationItemProvider final : public BaseProvider, public ILocationItemsProvider {
public:
  // Counted in created items, not records: 100 items give a frame back after the 40th and the
  // 80th, so twice.
  static constexpr int ITEMS_PER_FRAME = 40;

  const Ref<LocationObjectsModule>& GetLocationObjectsModule() const override {
    // The interface returns a reference, so the null has to outlive the call.
    static const Ref<LocationObjectsModule> none;
    return none;
  }
  std::string UserId() const override { return ""; }
  // CreateLocationItem raises the counter to the highest id it has met, so after records 3 and 7
  // the next id is 8.
  uint32_t NextLocationItemId() override { return ++_lastLocationItemId; }

  Ref<ILocationItem> TryGetLocationItem(uint32_t itemId) const override {
    for (const auto& [id, item] : _locationItemsByItemId)
      if (id == itemId) return item;
    return nullptr;
  }

  // Returns a copy, which lets OnRun and OnRelease walk the items while the index itself changes.
  LocationItems GetLocationItems() const override {
    LocationItems items;
    items.reserve(_locationItemsByItemId.size());
    for (const auto& entry : _locationItemsByItemId) items.push_back(entry.second);
    return items;
  }

  // An empty uid is logged as an error; an unknown one quietly gives an empty list.
  LocationItems TryGetLocationItems(const std::string& uid) const override {
    if (uid.empty()) {
      Log::Error("[DecorationLocationItemProvider] Failed to get Location Items by uid. Uid is null or empty.");
      return {};
    }
    const auto found = _locationItemsByUid.find(uid);
    return found == _locationItemsByUid.end() ? LocationItems{} : found->second;
  }

  uint32_t CountLocationItems(const std::string& uid, const ItemTest& test) const override {
    uint32_t count = 0;
    // An empty test accepts each item of the uid.
    for (const auto& item : TryGetLocationItems(uid))
      if (!test || test(item)) ++count;
    return count;
  }

  // Takes the earliest indexed match. It reads the map directly, so an empty uid is not logged
  // here, and no list is copied.
  Ref<ILocationItem> TryGetFirstLocationItem(const std::string& uid, const ItemTest& test) const override {
    const auto found = _locationItemsByUid.find(uid);
    if (found == _locationItemsByUid.end()) return nullptr;
    for (const auto& item : found->second)
      if (!test || test(item)) return item;
    return nullptr;
  }

  LocationItems GetLocationItemsByKind(const std::string& kind) const override {
    const auto found = _locationItemsByKind.find(kind);
    return found == _locationItemsByKind.end() ? LocationItems{} : found->second;
  }

  LocationItems GetLocationItemsByPosition(Vector2Int) const override { NotSupported("GetLocationItemsByPosition"); }

  // Does for one late item what a run does for all of them, including entering its state, which is
  // started here but not awaited.
  Task<> AddLocationItem(Ref<ILocationItemModel> model) override {
    // Keeps the provider alive while the coroutine is suspended.
    const Ref<DecorationLocationItemProvider> self(this);
    const Ref<ILocationItem> item = co_await CreateLocationItem(model);
    if (!item) co_return;
    co_await item->Prepare();
    item->SetVisibleAlpha(1);
    // The flag is true for an item added to a running bar and false for those built by the initial
    // preparation.
    Message::LocationItem::Created::Publish(item->Model(), true);
    InitializeView(*item);
    item->Enter().Forget();
  }

  // How many frames the last preparation gave back; for tests.
  int YieldedFrames() const { return _yieldedFrames; }

private:
  const std::vector<Ref<ILogicModule>>& Modules() const override { return _modules; }

  Task<> OnRun() override {
    _locationItemsByItemId.clear();
    _locationItemsByUid.clear();
    _locationItemsByKind.clear();
    // Subscribing waits until the items exist, and comes before they are entered, so that a remove
    // or switch raised by an entering state is handled.
    co_await Prepare();
    {
      _subscriptions += Message::LocationItem::Remove::Subscribe(
          this,
          [this](const Message::LocationItem::Remove& remove) { OnRemove(remove.ItemIds, remove.DropConsumables); });
      _subscriptions += Message::LocationItem::State::Switch::Subscribe(
          this, [this](const Message::LocationItem::State::Switch& change) { OnSwitch(change.ItemId, change.State); });
    }
    // Entering one item may remove or replace another that is still ahead in this copy; the check
    // by id skips those that are no longer indexed.
    for (const auto& item : GetLocationItems())
      if (TryGetLocationItem(item->ItemId()) == item) co_await item->Enter();
    // The update on each frame begins only after the last item has been entered; until then
    // Prepare's single update at its end stands in for it.
    _subscriptions +=
        ApplicationUtility::FrameEvent().Subscribe([] { RenderableComponentsController::Default()->Update(); });
  }

  void OnRelease() override {
    // Goes first, so that disposing the items cannot set off OnRemove or OnSwitch on indexes that
    // are being emptied.
    _subscriptions.Clear();
    for (const auto& item : GetLocationItems()) item->Dispose();
    _locationItemsByKind.clear();
    _locationItemsByUid.clear();
    _locationItemsByItemId.clear();
  }

  Task<> Prepare() {
    RenderableComponentsController::Default()->Prepare();
    const Ref<IModelSource> models = ProfileServiceUtility::Service();
    // Has to finish before the records are read below, or items that the initial setup adds would
    // be missing from this run.
    co_await SetUpInitialItems(models);
    const auto records = co_await models->GetModel<ILocationItemsModel>()->GetLocationItemModels();
    LocationItems created;
    _yieldedFrames = 0;
    for (const auto& record : records) {
      const Ref<ILocationItem> item = co_await CreateLocationItem(record);
      // A record without a config costs only its own item; the rest are still built.
      if (!item) continue;
      created.push_back(item);
      if (created.size() % ITEMS_PER_FRAME == 0) {
        ++_yieldedFrames;
        co_await NextFrame();
      }
    }
    // Activation waits until all items are created and indexed, so an item being prepared can
    // already look up the others.
    std::vector<Task<>> activations;
    for (const auto& item : created) activations.push_back(ActivateLocationItem(item));
    for (auto& activation : activations) co_await std::move(activation);
    RenderableComponentsController::Default()->Update();
    // At this point the items are prepared and visible but not yet entered; OnRun enters them
    // after Prepare returns.
    Message::LocationItem::LocationItemManagerPrepared::Publish();
  }

  // A new run starts with its ruins; a running one keeps the states its records have.
  static Task<> SetUpInitialItems(Ref<IModelSource> models) {
    const auto service = LocationUtility::Service();
    const auto config = service ? service->GetLocationConfig() : nullptr;
    const auto locationModel = models->GetModel<ILocationModel>();
    // Without a service, config, location model, map or initial reference the records are left as
    // they are, and the run goes on with them.
    const auto map = config && locationModel ? config->GetMapConfig(locationModel->MapUid()) : nullptr;
    if (!map || !map->InitialConfigReference().IsSet()) co_return;
    const auto initial =
        co_await Load<IInitialLocationDataConfig>(map->InitialConfigReference(), Global::MANUAL_RELEASE_TRIGGER);
    if (initial) LocationItemsUtility::SetupInitialLocationItems(*models, *initial);
  }

  // Loads the config for the record's uid, makes the stored state valid, then builds and indexes
  // the item. Gives null, with nothing indexed, when the config is not found. Preparing and
  // entering are left to the caller.
  Task<Ref<ILocationItem>> CreateLocationItem(Ref<ILocationItemModel> model) {
    const Ref<DecorationLocationItemProvider> self(this);
    const auto [isFound, config] =
        co_await TryLoadLocationItemConfigCommand<BaseLocationItemConfig>(model->Uid()).Execute();
    if (!config) {
      Log::Error("[CreateLocationItem] Config is not found! Uid: " + model->Uid());
      co_return nullptr;
    }
    // Keeps new ids clear of stored ones: with the counter at 5, a record with id 12 moves it to
    // 12, and NextLocationItemId then gives 13.
    _lastLocationItemId = std::max(_lastLocationItemId, model->ItemId());
    // A stored state that no state of the config has: the item starts in its first state, and the bar goes on.
    const std::string& stored = model->State();
    if (std::ranges::none_of(config->StateConfigs(),
                             [&](const auto& state) { return state && state->StateId() == stored; })) {
      // Logged before SetState, since the name may refer to the model's own string, which the call
      // replaces.
      Log::Warning("[CreateLocationItem] Unknown state '" + stored + "' of " + model->Uid() + "; it starts anew.");
      model->SetState(config->StartStateId());
    }
    // Built only now, so that the item sees the corrected state.
    const Ref<ILocationItem> item = New<LocationItem>(config, model);
    Index(model->ItemId(), item);
    co_return item;
  }

  // A different item under a known id is logged and takes over the old one's slot, so the creation
  // order stays as it was.
  void Index(uint32_t itemId, const Ref<ILocationItem>& item) {
    const auto found = std::ranges::find(_locationItemsByItemId, itemId, &Entry::first);
    if (found != _locationItemsByItemId.end()) {
      if (found->second != item) Log::Warning(Format("Invalid LocationItem with \"itemId: ({})\"!", itemId));
      found->second = item;
    } else {
      _locationItemsByItemId.emplace_back(itemId, item);
    }
    _locationItemsByUid[item->Uid()].push_back(item);
    _locationItemsByKind[item->LocationItemKind()].push_back(item);
  }

  // Acts only when this very item is the one stored under its id; otherwise it warns and leaves
  // the indexes alone. Lists that become empty stay in the maps, and lookups then find no items in
  // them.
  void Unindex(const Ref<ILocationItem>& item) {
    const auto found = std::ranges::find(_locationItemsByItemId, item->ItemId(), &Entry::first);
    if (found == _locationItemsByItemId.end() || found->second != item)
      return Log::Warning(Format("Invalid LocationItem with \"itemId: ({})\"!", item->ItemId()));
    _locationItemsByItemId.erase(found);
    std::erase(_locationItemsByUid[item->Uid()], item);
    std::erase(_locationItemsByKind[item->LocationItemKind()], item);
  }

  // The view is initialized last, after the item has been prepared, made visible and announced.
  // The state is not entered here.
  Task<> ActivateLocationItem(Ref<ILocationItem> item) {
    item->PrepareDecorators();
    co_await item->Prepare();
    item->SetVisibleAlpha(1);
    Message::LocationItem::Created::Publish(item->Model(), false);
    InitializeView(*item);
  }

  // An item with no active state, or whose view needs no initializing, is passed over.
  static void InitializeView(const ILocationItem& item) {
    const Ref<IState> state = item.ActiveState();
    if (const auto view = state ? As<IInitializable>(state->View()) : nullptr) view->Initialize();
  }

  // A missing id is logged and passed over; the items already gone must still be told of.
  void OnRemove(const std::vector<uint32_t>& itemIds, bool dropConsumables) {
    Message::LocationItem::Removed removed;
    // An id listed twice is removed the first time and normally logged as not found the second,
    // because Unindex has already taken it out.
    for (const uint32_t itemId : itemIds) {
      const Ref<ILocationItem> item = TryGetLocationItem(itemId);
      if (!item) {
        Log::Error(Format("[RemoveLocationItem] Not found item by itemId: {}", itemId));
        continue;
      }
      // Must come before Dispose, while the active state can still hand over what it holds.
      if (const auto holder = As<IConsumablesHolder>(item->ActiveState()); holder && dropConsumables)
        holder->DropConsumables();
      item->Dispose();
      removed.Items.push_back({item->Model(), item});
      // Done before Removed is published, so that listeners, such as the progress update of the
      // bar's logic, no longer find the item.
      Unindex(item);
    }
    // One message covers the whole request, and it goes out even if no id was found, with an empty
    // list.
    Message::LocationItem::Removed::Publish(removed);
  }

  // The switch is started and not awaited, so the state may change after this handler has
  // returned.
  void OnSwitch(uint32_t itemId, const std::string& state) {
    if (const auto item = TryGetLocationItem(itemId))
      item->SwitchState(state).Forget();
    else
      Log::Error(Format("[SwitchLocationItemState] Not found item by itemId: {}", itemId));
  }

  using Entry = std::pair<uint32_t, Ref<ILocationItem>>;
  // A list rather than a map: lookups by id scan it, and in return GetLocationItems, entering and
  // disposing follow the creation order.
  std::vector<Entry> _locationItemsByItemId;  // In the order of creation.
  std::unordered_map<std::string, LocationItems> _locationItemsByUid;
  std::unordered_map<std::string, LocationItems> _locationItemsByKind;
  // The highest id seen in a record or handed out so far.
  uint32_t _lastLocationItemId = 0;
  std::vector<Ref<ILogicModule>> _modules;
  Subscriptions _subscriptions;
  int _yieldedFrames = 0;

  STORED(DecorationLocationItemProvider, BaseProvider);
};

REGISTER_STORED(DecorationLocationItemProvider);

}  // namespace Tidewell
