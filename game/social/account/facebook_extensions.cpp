/*
 * Accepts an id only if the whole text parses as int64_t: "123" passes; "12a", "+5" and "" fail.
 */
#include "game/social/account/facebook_extensions.h"

#include <charconv>
#include <cstdint>

namespace Tidewell::FacebookExtensions {

bool IsFacebookId(std::string_view id) {
  int64_t value = 0;
  const char* const end = id.data() + id.size();
  const auto [stop, error] = std::from_chars(id.data(), end, value);
  return !id.empty() && error == std::errc() && stop == end;
}

}  // namespace Tidewell::FacebookExtensions
