#pragma once

#include "base/containers/ordered_map.h"
#include "game/profile/models/base_model.h"
#include "game/profile/models/model_property.h"
#include "game/profile/player/consumable_count.h"

namespace Tidewell {

// Any stored object of counts by consumable.
class IConsumablesCollectionModel : public virtual IModel {
public:
  virtual ConsumableCounts Consumables() const = 0;
  virtual std::optional<int> TryGetCount(const std::string& uid) const = 0;
  virtual void SetCount(const std::string& uid, int count) = 0;
  virtual void AddCount(const std::string& uid, int count) = 0;

  // An entry that falls below 1 is removed.
  virtual void RemoveCount(const std::string& uid, int count) = 0;

  // Answers what there was.
  virtual ConsumableCounts Clear() = 0;
};

class ConsumablesCollectionModel final : public BaseModel, public IConsumablesCollectionModel {
public:
  using BaseModel::BaseModel;

  ConsumableCounts Consumables() const override;
  std::optional<int> TryGetCount(const std::string& uid) const override;
  void SetCount(const std::string& uid, int count) override;
  void AddCount(const std::string& uid, int count) override;
  void RemoveCount(const std::string& uid, int count) override;
  ConsumableCounts Clear() override;

private:
  mutable ModelProperty<OrderedMap<std::string, int>> _consumables{ModelPath()};
};

}  // namespace Tidewell
