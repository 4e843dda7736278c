#pragma once

#include <string_view>

#include "base/json/json.h"

namespace Tidewell {

// Applies a batch such as "set!consumables.coin!12)-(rm!offers". A malformed action is a FormatError, and leaves the
// document half changed.
void ApplyStateBatch(Json& document, std::string_view batch);

// What a value of a "set" action stands for: texts travel without quotes, so one that reads back exactly as a
// number, a boolean, null, an object or an array is that value, and any other is the text itself.
Json ReadPackedValue(std::string_view text);

// A FormatError unless a reply that wraps the document could still be read back.
void CheckStorable(const Json& document);

}  // namespace Tidewell
