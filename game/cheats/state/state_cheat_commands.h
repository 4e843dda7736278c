#pragma once

#include <string>
#include <string_view>

#include "base/async/task.h"
#include "base/json/json.h"
#include "base/time/time_span.h"
#include "game/network/identity/player_identifier.h"

namespace Tidewell {

class IUriDescriptor;

// Testers copy, store, load and replace whole states. Every path that changes the player's state ends in
// SetStateCheatCommand, which replaces the state on the server and starts the game over on it.

namespace StateCheats {

inline constexpr char SavesTable[] = "saves";
inline constexpr char QuickSaveSuffix[] = "_quick";
inline constexpr char KwlAnalyticsIdKey[] = "kwl_analytics_id";

// The player's quick save: the identifier's text form with "_quick" behind it, read back as an identifier.
PlayerIdentifier QuickSaveIdentifier(const PlayerIdentifier& player);

// What the load popup reads: the id as typed, or "network:id", or "save:id" for a tester's stored copy.
struct LoadParameters {
  std::string SocialId;
  std::string SocialNetwork;
  std::string Environment;
  std::string Table;

  bool operator==(const LoadParameters&) const = default;
};
LoadParameters GetLoadParameters(const std::string& stateId, const std::string& socialNetwork,
                                 const std::string& environment);

// The network written into the load popup for the prefix of an id typed as "prefix:id".
std::string NetworkOfPrefix(std::string_view prefix);

// Removes what belongs to the session the state was taken from: its session fields, its places in event
// competitions and its analytics id.
void ClearSessionData(Json& state);

// The state of another session, scrubbed as the load popup does it.
void ClearLoadedStateData(Json& state, bool clearRedirect);

// Every backslash escape becomes the character it stands for.
std::string Unescape(std::string_view text);

}  // namespace StateCheats

// Applies a state text, as copied or edited: checked, scrubbed of what belongs to another session, then set.
class ApplyStateCheatCommand {
public:
  ApplyStateCheatCommand(std::string stateString, bool clearRedirects)
      : _stateString(std::move(stateString)), _clearRedirects(clearRedirects) {}

  Task<> Execute(this ApplyStateCheatCommand self);

  // Keeps the player's own redirect and clan unless the text names others.
  static void ClearStateData(Json& state, bool clearRedirects, const std::string& currentRedirectedFrom,
                             int64_t currentNeighborhoodId);

  // The object of the text, or nothing when it is no JSON object. Plain JSON is taken as it stands; a text copied as
  // an escaped literal is unescaped first. `error` gets the parser's message.
  static std::optional<Json> Parse(const std::string& text, std::string& error);

private:
  std::string _stateString;
  bool _clearRedirects;
};

// Drops the pending writes, replaces the player's whole state on the server and starts the game over on it. Nothing
// the old session does meanwhile reaches the new state.
class SetStateCheatCommand {
public:
  explicit SetStateCheatCommand(std::string state) : _state(std::move(state)) {}

  Task<> Execute(this SetStateCheatCommand self);

private:
  std::string _state;
};

// NumberLong(5) and NumberInt(-3), as a database shell writes numbers, become 5 and -3.
class RemoveJsonMongoMarkersCommand {
public:
  explicit RemoveJsonMongoMarkersCommand(std::string json) : _json(std::move(json)) {}

  Task<std::string> Execute(this RemoveJsonMongoMarkersCommand self);

  static std::string Remove(const std::string& json);

private:
  std::string _json;
};

// Where the load popup reads a state of an environment and a network: "/adapters/state" below a base address.
class GetStateServerUriForCheatsCommand {
public:
  GetStateServerUriForCheatsCommand(std::string environmentId, std::string socialNetwork)
      : _environmentId(std::move(environmentId)), _socialNetwork(std::move(socialNetwork)) {}

  // Null when the monitoring configuration names no address.
  Task<Ref<IUriDescriptor>> Execute(this GetStateServerUriForCheatsCommand self);

  // The monitoring configuration's path for a production network, or empty when the base is a fixed one.
  static std::string MonitorPath(const std::string& environmentId, const std::string& socialNetwork);
  // The fixed base when no monitoring configuration is asked.
  static std::string FixedBase(const std::string& environmentId, const std::string& socialNetwork);

private:
  std::string _environmentId;
  std::string _socialNetwork;
};

// Starts over as a new player: the state deleted on the server, the stored identity and the social accounts
// forgotten, the clan and the competition rooms left. Under a tester's chosen identity it only forgets that identity.
class ClearStateCheatCommand {
public:
  explicit ClearStateCheatCommand(TimeSpan reloadDelay) : _reloadDelay(reloadDelay) {}

  Task<> Execute(this ClearStateCheatCommand self);

private:
  TimeSpan _reloadDelay;
};

// Empties the item lists of one location model and forgets where the character stood. The town refuses.
class ClearLocationStateCheatCommand {
public:
  explicit ClearLocationStateCheatCommand(std::string locationUid) : _locationUid(std::move(locationUid)) {}

  Task<> Execute(this ClearLocationStateCheatCommand self);

private:
  std::string _locationUid;
};

}  // namespace Tidewell
