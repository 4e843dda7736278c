#pragma once

#include <string>

namespace Tidewell {

namespace ContentCheatTexts {

// The asset test's line: "[SUCCESS] " or "[FAILED] ", then the catalogue's own message.
std::string ParseResult(bool success, const std::string& message);

}  // namespace ContentCheatTexts

}  // namespace Tidewell
