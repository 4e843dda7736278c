#pragma once

#include <string>

namespace Tidewell {

// Tells the player that their saved farm cannot be read, which no reload or connection mends, and that it is left as
// it is. `damage` is for the log.
void ShowDamagedFarmAlert(const std::string& damage);

}  // namespace Tidewell
