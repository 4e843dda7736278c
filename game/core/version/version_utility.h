#pragma once

#include "game/core/version/semantic_version.h"

// The version of this build.
namespace Tidewell::VersionUtility {

const SemanticVersion& GetSemanticVersion();

std::string CoreVersion();         // 1.20.3
std::string BuildVersion();        // 456
const std::string& FullVersion();  // 1.20.3.456

// Fewer than three parts give the zero version; a part that is no number is a FormatError.
SemanticVersion ParseFromString(std::string_view text);

}  // namespace Tidewell::VersionUtility
