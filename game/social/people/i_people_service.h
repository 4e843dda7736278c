#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "game/core/services/i_service.h"

namespace Tidewell {

// What the game knows of one player, the current one included.
class IPlayer : public virtual Object {
public:
  virtual const std::string& Id() const = 0;
  virtual std::optional<std::string> FirstName() const = 0;  // None when the player has not given one.
  virtual uint32_t RealSpent() const = 0;                    // Real money spent.
  virtual int Level() const = 0;                             // 0 for a player without a game state.
};

// The players that the game has met: `Session::Service::Get<IPeopleService>()`.
class IPeopleService : public ServiceInterface<IPeopleService> {
public:
  // From the cache, or loaded. A failure passes through.
  virtual Task<Ref<IPlayer>> GetPlayerAsync(std::string playerId) = 0;
  // The records of the ids, in their order, each once; the ids missing from the cache are asked for in one request.
  virtual Task<std::vector<Ref<IPlayer>>> GetPlayers(std::vector<std::string> playerIds) = 0;
};

}  // namespace Tidewell
