#pragma once

#include <string>

#include "base/containers/ordered_map.h"
#include "game/profile/models/base_model.h"

namespace Tidewell {

// Goods that the server grants this player, under "personalCompensation". The game reads them and removes them once
// paid; it never writes them.
class IPersonalCompensationModel : public virtual IModel {
public:
  // Consumable uid to count, in the stored order.
  virtual OrderedMap<std::string, int> CompensationItems() const = 0;
  virtual void SetCompensationItems(const OrderedMap<std::string, int>& items) = 0;
  virtual std::string TitleLocalizationKey() const = 0;
  virtual void SetTitleLocalizationKey(const std::string& key) = 0;
  virtual std::string DescriptionLocalizationKey() const = 0;
  virtual void SetDescriptionLocalizationKey(const std::string& key) = 0;
  virtual std::string CompensationLocalizationKey() const = 0;
  virtual void SetCompensationLocalizationKey(const std::string& key) = 0;
  // Removes the whole value.
  virtual void Clear() = 0;
};

}  // namespace Tidewell
