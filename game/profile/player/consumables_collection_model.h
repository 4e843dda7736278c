#pragma once

#include "base/containers/ordered_map.h"
#include "game/profile/models/base_model.h"
#include "game/profile/models/model_property.h"
#include "game/profile/player/consumable_count.h"

namespace Tidewell {

// Any stored object of counts by consumable.
class IConsumablesCollectionModel : public virtual IModel {
public:
  using Counts = OrderedMap<std::string, int>;

  // The model's own map, so it shows every later change; copy it before walking it across a wait.
  virtual Ref<const Counts> Consumables() const = 0;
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

  Ref<const Counts> Consumables() const override;
  std::optional<int> TryGetCount(const std::string& uid) const override;
  void SetCount(const std::string& uid, int count) override;
  void AddCount(const std::string& uid, int count) override;
  void RemoveCount(const std::string& uid, int count) override;
  ConsumableCounts Clear() override;

private:
  mutable ModelProperty<Counts> _consumables{ModelPath()};
};

}  // namespace Tidewell
