#pragma once

#include <span>
#include <string_view>

namespace Tidewell {

// The players that the server runs itself. Each has an account of the social network, which every new account is a
// friend of, and a farm under the same id in the state store.
struct BotPlayer {
  std::string_view Id;  // A social-network id.
  std::string_view Name;
  int Level;
};

std::span<const BotPlayer> BotPlayers();

}  // namespace Tidewell
