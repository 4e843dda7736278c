/*
 * Holds the session's variables as one table of text, next to the parsed identities of the player
 * and the device. Initialize fills all of these, and the table can be read at any time, though it
 * is empty or incomplete until that task is done. Setting an identity later changes neither the
 * raw ids nor the variables.
 */
#pragma once

#include <optional>
#include <string>

#include "base/async/task.h"
#include "base/containers/ordered_map.h"
#include "base/json/json.h"
#include "game/network/identity/player_identifier.h"

namespace Tidewell {

using EnvironmentVariables = OrderedMap<std::string, std::string>;

// The session's identities, and its table of server addresses and settings: the local table that ships with the game,
// overridden by the remote one.
class MobileEnvironmentContainer final : public virtual Object {
public:
  MobileEnvironmentContainer(Json localServerParameters, std::string userId, std::string deviceId);

  Task<> Initialize();

  const EnvironmentVariables& Variables() const { return _variables; }
  std::optional<std::string> TryGetVariable(const std::string& name) const;

  // Throws std::bad_optional_access until Initialize or the setter has supplied an identity.
  const PlayerIdentifier& GetPlayerIdentifier() const { return _playerIdentifier.value(); }
  void SetPlayerIdentifier(PlayerIdentifier identifier) { _playerIdentifier = std::move(identifier); }
  const PlayerIdentifier& DevicePlayerIdentifier() const { return _devicePlayerIdentifier.value(); }
  void SetDevicePlayerIdentifier(PlayerIdentifier identifier) { _devicePlayerIdentifier = std::move(identifier); }

private:
  void InitializeIdentifiers();
  void AddClientVariables();
  void LoadFromJson(const Json& table);

  EnvironmentVariables _variables;
  Json _localServerParameters;
  // The raw ids are parsed only in Initialize; this one also becomes the userId variable.
  std::string _userId;
  std::string _deviceId;
  std::optional<PlayerIdentifier> _playerIdentifier;
  std::optional<PlayerIdentifier> _devicePlayerIdentifier;
};

}  // namespace Tidewell
