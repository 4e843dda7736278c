/*
 * Manages a location's items in three sets: legacy records not yet converted, converted items, and
 * initial ones that are held in memory without being written. LocationItemInfos lists all three as
 * they are, while GetLocationItemModels first has the builder convert what it can and then returns
 * the last two. Setting an item takes its id out of the other sets.
 */
#pragma once

#include "base/containers/ordered_map.h"
#include "game/profile/items/i_location_items_model.h"

namespace Tidewell {

class OldLocationItemModel;

class LocationItemsModel final : public BaseModel, public ILocationItemsModel {
public:
  using Records = OrderedMap<uint32_t, Ref<LocationItemModel>>;
  using OldRecords = OrderedMap<uint32_t, Ref<OldLocationItemModel>>;

  LocationItemsModel(std::string locationUid, std::string modelPath, Ref<IPipe> pipe);

  // Read from the state on first use; from then on it only shrinks.
  OldRecords& OldLocationItemModels();
  Records& LocationItemModels() { return _locationItemModels; }

  std::vector<Ref<ILocationItemInfo>> LocationItemInfos() override;
  Task<std::vector<Ref<ILocationItemModel>>> GetLocationItemModels() override;
  void SetLocationItemModel(uint32_t itemId, const Ref<ILocationItemModel>& model) override;
  void RemoveLocationItemModel(uint32_t itemId) override;
  void SetInitialLocationItemModel(uint32_t itemId, const Ref<ILocationItemModel>& model) override;
  void ClearInitialLocationItemModels() override { _initialLocationItemModels.clear(); }
  void Clear() override;

private:
  void OnRelease() override { ForgetRecords(); }
  void ForgetRecords();

  std::string _locationUid;
  Records _locationItemModels;
  Records _initialLocationItemModels;
  // No value means not read yet, while an empty map means that nothing is left to convert.
  std::optional<OldRecords> _oldLocationItemModels;
};

}  // namespace Tidewell
