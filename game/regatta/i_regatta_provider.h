#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/core/providers/i_provider.h"

namespace Tidewell {

// The boat of a clan in a regatta.
struct RegattaBoat {
  std::vector<std::string> Players;  // The ids of the members who race in it.
};

// The regatta that runs: `Session::Provider::Get<IRegattaProvider>()`.
class IRegattaProvider : public LogicProviderInterface<IRegattaProvider> {
public:
  // The boat of the player's clan, or none while no regatta runs.
  virtual std::optional<RegattaBoat> GetSelfRegattaBoat() const = 0;
};

}  // namespace Tidewell
