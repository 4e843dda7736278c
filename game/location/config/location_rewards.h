#pragma once

#include <string>
#include <vector>

#include "base/math/vector.h"
#include "base/object/object.h"
#include "base/stored/stored.h"
#include "game/economy/consumables/consumable_info.h"

namespace Tidewell {

// One entry of what finishing a location pays.
class ILocationReward : public virtual Object {
public:
  virtual std::vector<ConsumableInfo> Rewards() const = 0;
};

// What finishing a location pays, as a list of entries.
class ILocationRewards : public virtual Object {
public:
  virtual std::vector<Ref<ILocationReward>> Rewards() const = 0;
};

// The goods of a band of a leaderboard's places, from X to Y, both included.
class PlaceBandReward final : public ILocationReward {
public:
  std::vector<ConsumableInfo> Rewards() const override { return _consumableInfos; }
  const std::vector<ConsumableInfo>& ConsumableItems() const { return _consumableInfos; }
  Vector2Int PlaceCondition() const { return _placeCondition; }
  std::string Name() const;  // "[from X to Y]"

  // Of every band that holds the place, in their order; none for a place in no band.
  static std::vector<ConsumableInfo> OfPlace(const std::vector<Ref<PlaceBandReward>>& bands, int place);

private:
  std::vector<ConsumableInfo> _consumableInfos;
  Vector2Int _placeCondition;

  STORED(PlaceBandReward, Object, _consumableInfos, _placeCondition);
};

// The header and text of the popup that presents rewards.
class IPopupDescriptions : public virtual Object {
public:
  virtual const std::string& HeaderTextKey() const = 0;
  virtual const std::string& DescriptionTextKey() const = 0;
};

}  // namespace Tidewell
