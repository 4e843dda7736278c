#pragma once

#include <cstdint>
#include <string>

#include "base/async/task.h"
#include "base/events/event.h"
#include "game/core/services/i_service.h"
#include "game/social/clans/neighborhood_model.h"

namespace Tidewell {

class IPlayer;

// The player's clan: `Session::Service::Get<INeighborhoodService>()`. No build registers one yet, so whatever
// reads it finds none and goes without clans.
class INeighborhoodService : public ServiceInterface<INeighborhoodService> {
public:
  // Whether the player is a member of a clan.
  virtual bool IsPlayerInNeighborhood() const = 0;

  // Raised with the player's new clan record when the player's clan becomes another clan, or none.
  virtual Event<Ref<NeighborhoodModel>>& NeighborhoodChangedEvent() = 0;

  // The player's current clan; an empty record (not valid) when the player is in no clan.
  virtual Ref<NeighborhoodModel> GetNeighborhoodModel() const = 0;

  // Reads the player's clan state from the clan server again; true when the player is in that clan.
  virtual Task<bool> RequestStateNeighborhood(int64_t neighborhoodId) = 0;

  // Any clan's record, read from the clan server; an empty record when it cannot be read.
  virtual Task<Ref<NeighborhoodModel>> GetNeighborhood(int64_t neighborhoodId) = 0;

  // Leaves the player's current clan.
  virtual Task<> QuitNeighborhood() = 0;

  // A report that `player` may have been removed from the player's clan.
  virtual void CheckNeighborKicked(const Ref<IPlayer>& player) = 0;

  // The id under which the clan lists the player: the former id when the clan holds it, else the current one.
  virtual std::string GetPlayerIdInNeighborhood() const = 0;
};

}  // namespace Tidewell
