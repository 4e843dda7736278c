#pragma once

#include <string>

#include "game/core/services/i_service.h"

namespace Tidewell {

// The mark in the state that says that the player has cheated.
class ICheaterService : public ServiceInterface<ICheaterService> {
public:
  virtual bool IsCheater() const = 0;
  virtual std::string GetCheaterReason() const = 0;
  virtual void MarkAsCheater(const std::string& reason) = 0;
};

}  // namespace Tidewell
