#pragma once

#include <string_view>

namespace Tidewell::FacebookExtensions {

// A social-network user id reads as a signed 64-bit decimal number; other players' ids are of other forms.
bool IsFacebookId(std::string_view id);

}  // namespace Tidewell::FacebookExtensions
