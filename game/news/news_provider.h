#pragma once

#include <vector>

#include "game/core/providers/i_provider.h"

namespace Tidewell {

class INews;

// The news of the running game: the entries kept in the player's state and those of the server's feed, and whether
// the news button shows its mark.
class INewsProvider : public LogicProviderInterface<INewsProvider> {
public:
  // Every entry of the session in the order it came, complete ones included.
  virtual std::vector<Ref<INews>> News() const = 0;
  virtual bool HasNews() const = 0;
};

// Turns the charger rewards that came with the state into news entries, once each.
class IChargerProvider : public LogicProviderInterface<IChargerProvider> {};

}  // namespace Tidewell
