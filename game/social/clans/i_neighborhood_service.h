#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/events/event.h"
#include "base/object/enum.h"
#include "base/time/date_time.h"
#include "game/core/services/i_service.h"
#include "game/social/clans/clan_role.h"

namespace Tidewell {

class IPlayer;
class NeighborhoodModel;
struct ClanCreationData;

// How a join ended.
enum class NeighborhoodJoinStatus : int32_t { Success, Failed, FailedBanned, FailedRemoved };
ENUM_NAMES(NeighborhoodJoinStatus, Success, Failed, FailedBanned, FailedRemoved);

// The one service that knows the player's clan: `Session::Service::Get<INeighborhoodService>()`.
class INeighborhoodService : public ServiceInterface<INeighborhoodService> {
public:
  virtual bool IsPlayerInNeighborhood() const = 0;

  // The player's clan became another, or none.
  virtual Event<Ref<NeighborhoodModel>>& NeighborhoodChangedEvent() = 0;
  // The same clan's record changed.
  virtual Event<Ref<NeighborhoodModel>>& NeighborhoodUpdatedEvent() = 0;

  // The player's clan: an empty record, which is not valid, when there is none; null before the first request.
  virtual Ref<NeighborhoodModel> GetNeighborhoodModel() const = 0;

  virtual Task<bool> RequestStateNeighborhood(int64_t neighborhoodId) = 0;
  // Any clan's record; an empty one when it cannot be read.
  virtual Task<Ref<NeighborhoodModel>> GetNeighborhood(int64_t neighborhoodId) = 0;
  virtual Task<> CreateNeighborhood(ClanCreationData data) = 0;
  virtual Task<> UpdateNeighborhood(ClanCreationData data) = 0;
  virtual Task<std::vector<Ref<NeighborhoodModel>>> SearchNeighborhood(std::string searchText,
                                                                       std::vector<int64_t> excludes) = 0;
  virtual Task<NeighborhoodJoinStatus> JoinNeighborhood(int64_t neighborhoodId) = 0;
  // Completes a join that an elder or the leader has accepted in the chat.
  virtual Task<NeighborhoodJoinStatus> JoinNeighborhoodIfAccepted(int64_t neighborhoodId, std::string playerId,
                                                                  std::string accepterId) = 0;
  virtual Task<> QuitNeighborhood() = 0;
  virtual Task<> KickNeighbor(std::string playerId) = 0;
  virtual Task<> SetRole(std::string playerId, ClanRole role) = 0;
  virtual Task<> UpdateUserNeighborhoodWithRegattaReward(int64_t regattaStartTime, int nextLeague) = 0;
  virtual void UpdateRealSpentSum() = 0;
  // Whether a join is still barred after a quit, and for how long.
  virtual bool HasJoinPenalty(TimeSpan& remaining) const = 0;
  virtual Task<> RemoveClan() = 0;
  virtual void SwitchSmartSearch() = 0;
  // When the kicked player is this one, reads the clan again.
  virtual void CheckNeighborKicked(Ref<IPlayer> player) = 0;
  // The id under which the clan lists the player: the old one when it still holds that.
  virtual std::string GetPlayerIdInNeighborhood() const = 0;
};

}  // namespace Tidewell
