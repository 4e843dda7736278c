#pragma once

#include <cstdint>
#include <string_view>

namespace Tidewell {

// Opens the mine for the player.
struct ShowMinePopupCommand {
  // The seed of the player's rock: the low 32 bits of the first run of digits in the player id, or 0 when there is
  // none or it does not fit in 64 bits. The same player always digs the same mine.
  static uint32_t CreateSeed(std::string_view playerId);
};

}  // namespace Tidewell
