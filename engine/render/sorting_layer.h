#pragma once

#include <compare>
#include <string>
#include <string_view>

namespace Tidewell {

class Json;

// A band of the drawing order; a higher one lies in front. The asset "SortingLayers" names them, back to front, and
// content refers to them by name.
struct SortingLayer {
  int Value = 0;  // 0 is "Default".

  // "Default" for a name that is not listed.
  static SortingLayer Named(std::string_view name);
  static SortingLayer FromJson(const Json& json);

  auto operator<=>(const SortingLayer&) const = default;
};

}  // namespace Tidewell
