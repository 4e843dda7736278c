#pragma once

#include <unordered_map>
#include <unordered_set>

#include "game/profile/items/location_items_model.h"

namespace Tidewell {

// One reading of a location's stored items: it converts the records, and gathers parts under their parents.
class LocationItemModelsBuilder {
public:
  explicit LocationItemModelsBuilder(Ref<LocationItemsModel> locationItemsModel)
      : _locationItemsModel(std::move(locationItemsModel)) {}

  LocationItemsModel::OldRecords CreateOldLocationItemModels() const;

  // A record that cannot be converted stays among the old ones, and is tried again the next time.
  Task<> CreateLocationItemModels(this LocationItemModelsBuilder self);

private:
  Task<> LoadConfigs() const;
  Ref<LocationItemModel> Migrate(const Ref<OldLocationItemModel>& legacy) const;
  void Convert(const Ref<OldLocationItemModel>& legacy);
  void ForgetConverted();
  uint32_t LargestId(const LocationItemsModel::OldRecords& stored) const;
  void PlaceSubItem(const Ref<LocationItemModel>& subItem, uint32_t& lastId);
  void WriteBackChanged() const;

  Ref<LocationItemsModel> _locationItemsModel;
  std::unordered_map<std::string, Ref<LocationItemModel>> _parents;
  std::vector<Ref<LocationItemModel>> _pendingSubItems;
  std::unordered_set<uint32_t> _convertedIds;
};

}  // namespace Tidewell
