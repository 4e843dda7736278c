#pragma once

#include <string>

#include "engine/device/platform.h"

namespace Tidewell {

// What the player is told when the data folder cannot be written, so that the game cannot start: in the language
// chosen in the game, which the folder's preferences keep, else in the system's. It wants an engine on that folder,
// with the built-in content open.
MessageBox UnwritableDataFolderBox(const std::string& folder);

// Shows that box before any window opens, from an engine of its own that only reads the folder.
void ShowUnwritableDataFolderBox(const std::string& folder, const std::string& contentFolder);

}  // namespace Tidewell
