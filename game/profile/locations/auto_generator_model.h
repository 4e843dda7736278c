#pragma once

#include "base/time/date_time.h"
#include "game/profile/models/base_model.h"

namespace Tidewell {

// When each type of item last appeared by itself; 1970 for never.
class IAutoGeneratorModel : public virtual IModel {
public:
  virtual DateTime GetTimestamp(const std::string& itemType) const = 0;
  virtual void UpdateTimestamp(const std::string& itemType, DateTime time) = 0;
};

}  // namespace Tidewell
