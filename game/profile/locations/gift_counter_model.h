#pragma once

#include "game/profile/models/base_model.h"

namespace Tidewell {

// The orders that count towards the next gift: for each customer, and for all together.
class IGiftCounterModel : public virtual IModel {
public:
  virtual int GetGiftCount(const std::string& customer) const = 0;
  virtual void SetGiftCount(const std::string& customer, int count) = 0;
  virtual int GetGiftCount() const = 0;
  virtual void SetGiftCount(int count) = 0;
};

}  // namespace Tidewell
