#pragma once

#include "game/profile/items/i_location_item_model.h"
#include "game/profile/models/base_model.h"

namespace Tidewell {

// The records of the items of one location.
class ILocationItemsModel : public virtual IInitializableModel {
public:
  // The stored records that are not converted yet, then the current ones, then the initial ones.
  virtual std::vector<Ref<ILocationItemInfo>> LocationItemInfos() = 0;

  // Converts what can be converted, and answers the current records, then the initial ones.
  virtual Task<std::vector<Ref<ILocationItemModel>>> GetLocationItemModels() = 0;

  virtual void SetLocationItemModel(uint32_t itemId, const Ref<ILocationItemModel>& model) = 0;
  virtual void RemoveLocationItemModel(uint32_t itemId) = 0;

  // An item of the location's first layout lives in memory only, until it is set.
  virtual void SetInitialLocationItemModel(uint32_t itemId, const Ref<ILocationItemModel>& model) = 0;
  virtual void ClearInitialLocationItemModels() = 0;

  // Refused for the town.
  virtual void Clear() = 0;
};

}  // namespace Tidewell
