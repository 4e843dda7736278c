#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/events/event.h"
#include "base/time/date_time.h"
#include "game/core/services/i_service.h"
#include "game/social/clans/clan_role.h"

namespace Tidewell {

class IPlayer;
class NeighborhoodModel;
class PlayerId;
struct ClanCreationData;

enum class NeighborhoodJoinStatus : int32_t { Success, Failed, FailedBanned, FailedRemoved };
ENUM_NAMES(NeighborhoodJoinStatus, Success, Failed, FailedBanned, FailedRemoved);

// The player's clan, and every clan operation: `Session::Service::Get<INeighborhoodService>()`.
class INeighborhoodService : public ServiceInterface<INeighborhoodService> {
public:
  virtual bool IsPlayerInNeighborhood() const = 0;
  // The player's clan became another clan, or none.
  virtual Event<Ref<NeighborhoodModel>>& NeighborhoodChangedEvent() = 0;
  // The record of the same clan changed.
  virtual Event<Ref<NeighborhoodModel>>& NeighborhoodUpdatedEvent() = 0;
  // None before the first answer of the clan server; a record that is not valid when the player has no clan.
  virtual Ref<NeighborhoodModel> GetNeighborhoodModel() const = 0;

  // Whether the player is a member of that clan on the server; the record and the stored clan id follow. With
  // `silentErrors`, a clan server that cannot be reached fails the request without telling the player.
  virtual Task<bool> RequestStateNeighborhood(int64_t neighborhoodId) = 0;
  virtual Task<bool> RequestStateNeighborhood(int64_t neighborhoodId, bool silentErrors) = 0;
  // Any clan's record; an empty one when it cannot be had.
  virtual Task<Ref<NeighborhoodModel>> GetNeighborhood(int64_t neighborhoodId) = 0;
  virtual Task<> CreateNeighborhood(ClanCreationData clanData) = 0;
  virtual Task<> UpdateNeighborhood(ClanCreationData clanData) = 0;
  // By name or "#" tag, or, for a blank text, the clans that suit the player.
  virtual Task<std::vector<Ref<NeighborhoodModel>>> SearchNeighborhood(std::string searchText,
                                                                       std::vector<std::string> excludeIds) = 0;
  virtual Task<NeighborhoodJoinStatus> JoinNeighborhood(int64_t neighborhoodId) = 0;
  virtual Task<NeighborhoodJoinStatus> JoinNeighborhoodIfAccepted(int64_t neighborhoodId, std::string playerId,
                                                                  std::string accepterId) = 0;
  virtual Task<> QuitNeighborhood() = 0;
  virtual Task<> KickNeighbor(std::string playerId) = 0;
  virtual Task<> SetRole(std::string playerId, ClanRole role) = 0;
  virtual Task<> UpdateUserNeighborhoodWithRegattaReward(DateTime regattaStart, int32_t nextLeague) = 0;
  virtual void UpdateRealSpentSum() = 0;
  // The time left until the player may join again after quitting, if any.
  virtual std::optional<TimeSpan> HasJoinPenalty() = 0;
  // The wait that quitting now would bring before the player may join again.
  virtual TimeSpan PenaltyOfQuitting() = 0;
  // Dissolves the clan; for the testers' tools.
  virtual Task<> RemoveClan() = 0;
  virtual void SwitchSmartSearch() = 0;
  // Heard for each kick that the chat reports.
  virtual void CheckNeighborKicked(const Ref<IPlayer>& player) = 0;
  // The id under which the clan lists the player: the account's old one when the clan knows only that.
  virtual std::string GetPlayerIdInNeighborhood() const = 0;
};

}  // namespace Tidewell
