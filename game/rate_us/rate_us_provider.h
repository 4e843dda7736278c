#pragma once

#include "game/core/providers/i_provider.h"

namespace Tidewell {

// Asks for a rating at moments of success. A moment that comes at a bad time waits for a better one.
class IRateUsProvider : public LogicProviderInterface<IRateUsProvider> {};

// Asks now, even a player who has rated.
struct ShowRateUsPopupCommand {
  Task<> Execute() const;
};

}  // namespace Tidewell
