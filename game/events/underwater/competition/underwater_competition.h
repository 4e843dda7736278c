#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/async/cancellation.h"
#include "base/async/task.h"
#include "base/math/vector.h"
#include "base/stored/stored.h"
#include "game/economy/consumables/consumable_info.h"
#include "game/events/locations/competition/location_event_request.h"
#include "game/events/locations/competition/location_event_top.h"
#include "game/location/config/location_rewards.h"

namespace Tidewell {

class ICheatService;
class INetworkService;
class ItemConsumableConfig;

// The player's place and score in the room, as last heard.
class IUnderwaterTopData : public virtual Object {
public:
  virtual int Position() const = 0;  // From 1; 0 before a top held the player.
  virtual int Score() const = 0;
};

class TopData final : public IUnderwaterTopData {
public:
  int Position() const override { return _position; }
  int Score() const override { return _score; }
  void SetPosition(int position) { _position = position; }
  void SetScore(int score) { _score = score; }

private:
  int _position = 0;
  int _score = 0;
};

// A goal of the player's own: reaching its pearls pays its goods, once a run.
class UnderwaterPersonalReward final : public Object {
public:
  int Points() const { return _points; }
  const std::vector<ConsumableInfo>& Consumables() const { return _consumables; }

private:
  int _points = 0;
  std::vector<ConsumableInfo> _consumables;

  STORED(UnderwaterPersonalReward, Object, _points, _consumables);
};

// What the dive pays: the personal goals in rising order, the places' bands at the close, and what the start popup's
// help shows.
class UnderwaterLocationRewards final : public ILocationRewards {
public:
  using Reward = PlaceBandReward;

  std::vector<Ref<ILocationReward>> Rewards() const override { return {_placeRewards.begin(), _placeRewards.end()}; }
  const std::vector<Ref<UnderwaterPersonalReward>>& PersonalRewards() const { return _personalRewards; }
  const std::vector<Ref<Reward>>& PlaceRewards() const { return _placeRewards; }
  const std::vector<ConsumableInfo>& EventRewards() const { return _eventRewards; }

  // Of every band that holds the place, in the config's order; none for a place in no band.
  std::vector<ConsumableInfo> GetRewardsByPlace(int place) const;

private:
  std::vector<Ref<UnderwaterPersonalReward>> _personalRewards;
  std::vector<Ref<Reward>> _placeRewards;
  std::vector<ConsumableInfo> _eventRewards;

  STORED(UnderwaterLocationRewards, Object, _personalRewards, _placeRewards, _eventRewards);
};

// A room call of the dive: it always names the room's size.
class UnderwaterEventRequest final : public LocationEventRequest {
public:
  using LocationEventRequest::LocationEventRequest;

  void WriteEventParameters(RequestParameters& parameters) const override;

  int MaxPlayers = 0;
  // Leaves out the room's creation deadline, so that a player who lost the room can be seated again.
  bool IgnoreDeadline = false;
};

// The room as "get" answers it: its id and its rows, highest score first.
class IUnderwaterLocationEventTop : public virtual Object {
public:
  virtual int64_t RoomId() const = 0;
};

class UnderwaterLocationEventTopManager final : public LocationEventTopManager, public IUnderwaterLocationEventTop {
public:
  int64_t RoomId() const override { return _roomId; }

  // Reads the answer of "get"; rows above a positive cheater limit are dropped. An answer that cannot be read is an
  // empty room, with one error line.
  void PopulateData(const std::string& reply, std::optional<std::string> myUid,
                    const std::optional<LocationEventTopRows>& cheatRows, int cheaterScoreLimit) override;

private:
  int64_t _roomId = 0;
};

// How often a "get" of the room is tried before it fails. While the dive runs the call waits out a long outage
// in the background; at the end it is tried briefly, so that a server that is down does not hold up the close.
struct UnderwaterGetRetries {
  int Attempts = 1000;
  int PauseMs = 3500;

  static constexpr UnderwaterGetRetries WhileRunning() { return {}; }
  static constexpr UnderwaterGetRetries AtTheEnd() { return {.Attempts = 5, .PauseMs = 1000}; }
};

// Joins or reads the player's room. It answers the room and true, or no room and false when the server says the
// player is not in the room.
class UnderwaterLocationEventGetInfoCommand {
public:
  static constexpr char REQUEST_KEY[] = "UnderwaterLocationEventGetInfoCommand";

  UnderwaterLocationEventGetInfoCommand(Ref<LocationEventRequest> request, bool ignoreDeadline,
                                        CancellationToken token = {},
                                        UnderwaterGetRetries retries = UnderwaterGetRetries::WhileRunning());

  Task<std::pair<Ref<UnderwaterLocationEventTopManager>, bool>> Execute(
      this UnderwaterLocationEventGetInfoCommand self);

  // The check of each reply: a call given up meanwhile ends there, and the server's word that the player has no seat
  // is an answer, not a failure to try again.
  void ParseResponseErrors(const std::string& responseData, const std::string& uri) const;

private:
  Ref<LocationEventRequest> _request;
  bool _ignoreDeadline = false;
  CancellationToken _token;
  UnderwaterGetRetries _retries;
  Ref<INetworkService> _networkEnvironmentService;
  Ref<ICheatService> _cheatService;
};

}  // namespace Tidewell
