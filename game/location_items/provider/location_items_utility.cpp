/*
 * Helpers that tie the live items to the records in the player's profile. They keep no state and
 * look up the session's provider and the profile models on each call. Removal and the first layout
 * depend on each other: an item that is removed has its id noted, and the setup of the initial
 * items reads those ids so as not to bring it back. The remaining functions answer whether an item
 * is still shown, present or usable, and which cells it covers.
 */
#include "game/location_items/provider/location_items_utility.h"

#include <unordered_set>

#include "engine/loop/time.h"
#include "engine/scene/scene_object.h"
#include "game/core/collections/lists.h"
#include "game/core/processes/context.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/location/config/initial_location_data_config.h"
#include "game/location/grid/location_grid.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/configs/exclude_dimension_trait.h"
#include "game/location_items/data/item_data.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/states/state.h"
#include "game/location_items/views/view.h"
#include "game/profile/items/i_location_items_model.h"
#include "game/profile/items/location_item_model.h"
#include "game/profile/items/removed_location_items_model.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/locations/locations_model.h"
#include "game/profile/service/i_profile_service.h"

namespace Tidewell {
namespace {

Ref<ILocationModel> LocationModelOf(const Context& context) {
  return ProfileServiceUtility::GetModel<ILocationsModel>()->TryGetLocationModel(context.LocationUid());
}

// A duration of zero or less gives the epoch, a moment long past, so nothing is left to wait for.
// Otherwise 90 seconds asked for at 12:00:00 end at 12:01:30. The device clock stands in when no
// time service is there.
DateTime ConstructionEnd(TimeSpan duration) {
  if (duration <= TimeSpan::zero()) return DateTime::UnixEpoch();
  const auto time = Session::Service::TryGet<ITimeService>();
  return (time ? time->CurrentTime() : Time::DeviceNow()) + duration;
}

Ref<LocationItemModel> InitialRecordOf(const LocationItemInfo& info, std::string uid) {
  const auto model = New<LocationItemModel>(info.ItemId);
  model->uid = std::move(uid);
  model->SetAxialPosition({info.Column, info.Row});
  model->state = info.State;
  model->SetConstructionTime(ConstructionEnd(info.ConstructionTime));
  model->contracts = GetConverted(info.Contracts, &InitialContract::Create);
  // The rotation carries three separate things: Z is the angle, and the signs of X and Y are the
  // flips. So (-1, 1, 90) gives an angle of 90, flipped in X only; zero does not flip.
  model->angle = info.Rotation.Z;
  model->flipX = info.Rotation.X < 0;
  model->flipY = info.Rotation.Y < 0;
  for (const Ref<IData>& entry : info.Data)
    if (entry) model->data.Set(entry->Key(), entry->Value());
  return model;
}

}  // namespace

Ref<ILocationItemsProvider> LocationItemsUtility::Provider() {
  return Session::Provider::Get<ILocationItemsProvider>();
}

std::string LocationItemsUtility::GetKey(const std::string& uid) { return BaseLocationItemConfig::AddressOf(uid); }

Ref<ILocationItemsModel> LocationItemsUtility::TryGetItemsModel(const Context& context) {
  const Ref<ILocationModel> location = LocationModelOf(context);
  return location ? location->TryGetLocationItemsModel() : nullptr;
}

Ref<IRemovedLocationItemsModel> LocationItemsUtility::TryGetRemovedItemsModel(const Context& context) {
  const Ref<ILocationModel> location = LocationModelOf(context);
  return location ? location->TryGetRemovedLocationItemsModel() : nullptr;
}

bool LocationItemsUtility::RemoveLocationItem(const Context& context, uint32_t itemId) {
  const auto provider = Session::Provider::TryGet<ILocationItemsProvider>();
  // The live item is checked first, so an unknown id answers false here, while the call for
  // several ids skips it and still answers true. The span covers the parameter itself, which lives
  // until the call returns.
  return provider && provider->TryGetLocationItem(itemId) && RemoveLocationItems(context, {&itemId, 1});
}

bool LocationItemsUtility::RemoveLocationItems(const Context& context, std::span<const uint32_t> itemIds) {
  const auto provider = Session::Provider::TryGet<ILocationItemsProvider>();
  const Ref<ILocationItemsModel> items = provider ? TryGetItemsModel(context) : nullptr;
  // Both models must be there before either is changed; otherwise a record could vanish without
  // its id being noted as removed.
  const auto removed = items ? LocationModelOf(context)->TryGetRemovedLocationItemsModel() : nullptr;
  if (!removed) return false;
  for (const uint32_t itemId : itemIds) {
    if (!provider->TryGetLocationItem(itemId)) continue;
    // The location's config may still list this item, and this note is what keeps the initial
    // setup from creating it again.
    removed->Add(itemId);
    items->RemoveLocationItemModel(itemId);
  }
  // Means that the models were found, not that something was removed: it is also the answer when
  // every id was skipped.
  return true;
}

float LocationItemsUtility::DistancePower2(const ILocationItemModel& model, Vector2Int axialPosition) {
  // Widened before the subtraction, so that far apart cells cannot overflow. The root is not
  // taken, as the order stays the same without it: from (1, 2) to (4, 6) the result is 9 + 16 =
  // 25.
  const double columns = static_cast<double>(model.Column()) - axialPosition.X;
  const double rows = static_cast<double>(model.Row()) - axialPosition.Y;
  return static_cast<float>(columns * columns + rows * rows);
}

void LocationItemsUtility::SetupInitialLocationItems(const IModelSource& models,
                                                     const IInitialLocationDataConfig& config) {
  const auto items = models.GetModel<ILocationItemsModel>();
  // The initial records of an earlier run go first, so that a repeated setup leaves none behind
  // that the config no longer asks for.
  items->ClearInitialLocationItemModels();
  // Only the stored uids matter here, of every item of the location: the records are looked at, not copied.
  std::unordered_set<uint32_t> mergedIds;
  items->InspectModelToken([&](const Json& storedRecords) {
    for (const LocationItemInfo& info : config.LocationItemInfos())
      if (IsLocationItemMerged(storedRecords, info)) mergedIds.insert(info.ItemId);
  });
  // Removed items and items that already have a record are both off limits. With ids 1, 2 and 3 in
  // the config, 2 removed and 3 recorded, only 1 can get an initial record.
  const auto removedIds = models.GetModel<IRemovedLocationItemsModel>()->ItemIds();
  std::unordered_set<uint32_t> takenIds(removedIds.begin(), removedIds.end());
  for (const auto& known : items->LocationItemInfos()) takenIds.insert(known->ItemId());

  for (const LocationItemInfo& info : config.LocationItemInfos()) {
    if (takenIds.contains(info.ItemId) || mergedIds.contains(info.ItemId)) continue;
    // An override replaces the uid alone; the cell, state, contracts and other data still come
    // from the config's entry.
    const std::string uid = config.TryOverrideItemConfig(info.Uid).value_or(info.Uid);
    items->SetInitialLocationItemModel(info.ItemId, InitialRecordOf(info, uid));
  }
}

// An entry counts as merged once any stored record has a uid from its skip list, whatever that
// record's id. An empty list answers at once and spares the walk over the records. Records without
// a string uid are passed over.
bool LocationItemsUtility::IsLocationItemMerged(const Json& storedRecords, const LocationItemInfo& info) {
  if (info.SkipMergeObjectList.empty() || !storedRecords.IsObject()) return false;
  for (const auto& [id, record] : storedRecords.Members()) {
    const Json* const uid = record.IsObject() ? record.Find("uid") : nullptr;
    if (uid && uid->IsString() && Contains(info.SkipMergeObjectList, uid->String())) return true;
  }
  return false;
}

// Each link can be absent: the item may have no active state, the state no view, and a view may
// remain after its scene object is destroyed. Callers get null in all three cases.
Ref<IView> LiveViewOf(const ILocationItem& item) {
  const Ref<IState> state = item.ActiveState();
  const Ref<IView> view = state ? state->View() : nullptr;
  return view && Alive(view->GameObject()) ? view : nullptr;
}

bool HasLeftTheMap(const ILocationItem& item) {
  const auto provider = Session::Provider::TryGet<ILocationItemsProvider>();
  // Compares the objects and not just the ids, so an item whose id has since passed to a new
  // instance counts as gone. Without a provider there is no map to be on, so the answer is the
  // same.
  return !provider || provider->TryGetLocationItem(item.ItemId()).Get() != &item;
}

// An item still fading in, say at an alpha of 0.5, is not usable yet, even though it has a state.
bool IsUsable(const ILocationItem& item) { return item.ActiveState() && item.VisibleAlpha() >= 1; }

std::vector<Vector2Int> FootprintOf(const BaseLocationItemConfig& config, Vector2Int axialPosition,
                                    Vector2Int dimensions) {
  std::vector<Vector2Int> cells;
  FootprintOf(config, axialPosition, dimensions, cells);
  return cells;
}

// Writes into the caller's vector, so that one buffer can serve many items without a new
// allocation for each.
void FootprintOf(const BaseLocationItemConfig& config, Vector2Int axialPosition, Vector2Int dimensions,
                 std::vector<Vector2Int>& cells) {
  FootprintCells(axialPosition, dimensions, cells);
  // The excluded cells are relative to the item's position, hence the subtraction: with (1, 0)
  // excluded, an item at (10, 5) loses the cell (11, 5), and the same trait fits wherever the item
  // stands.
  if (const auto trait = config.TryGetTrait<IExcludeDimensionTrait>())
    std::erase_if(cells, [&](Vector2Int cell) { return Contains(trait->ExcludeCells(), cell - axialPosition); });
}

}  // namespace Tidewell
