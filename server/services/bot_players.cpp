/*
 * Hands out a view of one fixed table of bots, whose static storage keeps the span valid after the
 * return.
 */
#include "server/services/bot_players.h"

namespace Tidewell {

std::span<const BotPlayer> BotPlayers() {
  static constexpr BotPlayer Bots[] = {
      {"7700000000000001", "Mara", 4},  {"7700000000000002", "Tobin", 8}, {"7700000000000003", "Ilse", 12},
      {"7700000000000004", "Ravi", 17}, {"7700000000000005", "Noor", 23}, {"7700000000000006", "Odo", 30},
  };
  return Bots;
}

}  // namespace Tidewell
