#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "game/social/clans/i_neighborhood_service.h"
#include "game/social/clans/neighborhood_model.h"

// The steps that the game takes to found, join, leave or search a clan, to remove a member, and to confirm the
// player's stored clan. Each keeps the stored clan id in step.
namespace Tidewell::Neighborhood {

struct CreateNeighborhoodCommand {
  ClanCreationData ClanData;
  Task<> Execute(this CreateNeighborhoodCommand self);
};

struct JoinNeighborhoodCommand {
  int64_t NeighborhoodId = 0;
  std::string AccepterId;  // Empty for a clan that is open; else who accepted the player's join request.
  Task<NeighborhoodJoinStatus> Execute(this JoinNeighborhoodCommand self);
};

struct KickNeighborCommand {
  std::string KickTargetId;
  Task<> Execute(this KickNeighborCommand self);
};

struct QuitNeighborhoodCommand {
  Task<> Execute(this QuitNeighborhoodCommand self);
};

// Confirms the stored clan, or forgets it when the clan server no longer lists the player in it. A clan server that
// cannot be reached is told to the player once, by the first attempt, unless `Quiet`: a caller that asks again after
// an outage it has told of already.
struct RequestUserNeighborhoodCommand {
  static constexpr int MAX_REATTEMPTS = 15;
  static constexpr int REATTEMPT_DELAY_MS = 1000;
  bool Quiet = false;
  Task<> Execute(this RequestUserNeighborhoodCommand self);
};

// Fills the caller's list, which it empties first, with the clans found.
struct SearchNeighborhoodCommand {
  SearchNeighborhoodCommand(std::string searchText, Ref<std::vector<Ref<NeighborhoodModel>>> foundClans,
                            std::vector<std::string> excludeIds);
  Task<> Execute(this SearchNeighborhoodCommand self);

  std::string SearchText;
  Ref<std::vector<Ref<NeighborhoodModel>>> FoundClans;
  std::vector<std::string> ExcludeIds;
};

}  // namespace Tidewell::Neighborhood
