#pragma once

#include <string>
#include <vector>

#include "base/object/object.h"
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

// The header and text of the popup that presents rewards.
class IPopupDescriptions : public virtual Object {
public:
  virtual const std::string& HeaderTextKey() const = 0;
  virtual const std::string& DescriptionTextKey() const = 0;
};

}  // namespace Tidewell
