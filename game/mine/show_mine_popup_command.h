#pragma once

#include <cstdint>
#include <string_view>

#include "base/async/task.h"

namespace Tidewell {

// Opens the mine for the player.
struct ShowMinePopupCommand {
  // Loads the mine's rock and shows it with the player's seed and progress.
  Task<> Execute(this ShowMinePopupCommand self);

  // The seed of the player's rock: the low 32 bits of the first run of digits in the player id, or 0 when there is
  // none or it does not fit in 64 bits. The same player always digs the same mine.
  static uint32_t CreateSeed(std::string_view playerId);
};

}  // namespace Tidewell
