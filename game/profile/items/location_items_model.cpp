#include "game/profile/items/location_items_model.h"

#include "game/core/global/global_constants.h"
#include "game/core/log/log.h"
#include "game/profile/items/location_item_model.h"
#include "game/profile/items/location_item_models_builder.h"
#include "game/profile/items/old_location_item_model.h"

namespace Tidewell {
namespace {

template <class List, class Map>
void AppendRecords(List& list, const Map& records) {
  for (const auto& [id, record] : records) list.push_back(record);
}

}  // namespace

LocationItemsModel::LocationItemsModel(std::string locationUid, std::string modelPath, Ref<IPipe> pipe)
    : BaseModel(std::move(modelPath), std::move(pipe)), _locationUid(std::move(locationUid)) {}

LocationItemsModel::OldRecords& LocationItemsModel::OldLocationItemModels() {
  if (!_oldLocationItemModels) _oldLocationItemModels = LocationItemModelsBuilder(this).CreateOldLocationItemModels();
  return *_oldLocationItemModels;
}

std::vector<Ref<ILocationItemInfo>> LocationItemsModel::LocationItemInfos() {
  std::vector<Ref<ILocationItemInfo>> infos;
  AppendRecords(infos, OldLocationItemModels());
  AppendRecords(infos, _locationItemModels);
  AppendRecords(infos, _initialLocationItemModels);
  return infos;
}

Task<std::vector<Ref<ILocationItemModel>>> LocationItemsModel::GetLocationItemModels() {
  co_await LocationItemModelsBuilder(this).CreateLocationItemModels();
  std::vector<Ref<ILocationItemModel>> models;
  AppendRecords(models, _locationItemModels);
  AppendRecords(models, _initialLocationItemModels);
  co_return models;
}

void LocationItemsModel::SetLocationItemModel(uint32_t itemId, const Ref<ILocationItemModel>& model) {
  const auto record = Cast<LocationItemModel>(model);
  _initialLocationItemModels.erase(itemId);
  OldLocationItemModels().erase(itemId);
  _locationItemModels[itemId] = record;
  Write(std::to_string(itemId), record);
}

void LocationItemsModel::RemoveLocationItemModel(uint32_t itemId) {
  // The parts of an item are stored as records of their own, which would come back as items without it.
  if (const auto found = _locationItemModels.find(itemId); found != _locationItemModels.end() && found->second)
    for (const auto& part : found->second->SubModels()) {
      OldLocationItemModels().erase(part->ItemId());
      Pipe()->TryRemove(PathOf(std::to_string(part->ItemId())));
    }
  _initialLocationItemModels.erase(itemId);
  // Their order counts only while they are built from the state, so the last takes the place of the one that goes
  // rather than all after it moving up.
  _locationItemModels.unordered_erase(itemId);
  OldLocationItemModels().erase(itemId);
  Pipe()->TryRemove(PathOf(std::to_string(itemId)));
}

void LocationItemsModel::SetInitialLocationItemModel(uint32_t itemId, const Ref<ILocationItemModel>& model) {
  _initialLocationItemModels[itemId] = Cast<LocationItemModel>(model);
}

void LocationItemsModel::Clear() {
  if (_locationUid == Global::TOWN_LOCATION_UID)
    return Log::Error("[LocationItemsModel] Attempting to clearing town location items.");
  ForgetRecords();
  Pipe()->Remove(ModelPath());
}

// The location keeps this model after its release, and whoever asks it then must find the stored items again.
void LocationItemsModel::ForgetRecords() {
  _initialLocationItemModels.clear();
  _locationItemModels.clear();
  _oldLocationItemModels.reset();
}

}  // namespace Tidewell
