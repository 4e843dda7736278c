#include "server/services/bot_players.h"

namespace Tidewell {

std::span<const BotPlayer> BotPlayers() {
  static constexpr BotPlayer Bots[] = {
      {"100000000000001", "Marisol", 4}, {"100000000000002", "Fenwick", 7},  {"100000000000003", "Odile", 10},
      {"100000000000004", "Tamsin", 14}, {"100000000000005", "Barnaby", 20}, {"100000000000006", "Wren", 30},
  };
  return Bots;
}

}  // namespace Tidewell
