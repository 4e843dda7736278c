#pragma once

#include "game/core/providers/i_provider.h"

namespace Tidewell {

// The offers of the offers server.
class IOffersProvider : public LogicProviderInterface<IOffersProvider> {
public:
  // Its offers have come from the server.
  virtual bool IsReady() const = 0;
};

}  // namespace Tidewell
