#pragma once

#include "game/profile/models/base_model.h"

namespace Tidewell {

// How many predefined orders of a customer type a location has used at a level.
class IUsedPredefinedOrdersModel : public virtual IModel {
public:
  virtual int GetCount(const std::string& customer, int level) const = 0;
  virtual void SetCount(const std::string& customer, int level, int count) = 0;
  virtual void Clear() = 0;
};

}  // namespace Tidewell
