#pragma once

#include <string_view>

#include "base/json/json.h"

namespace Tidewell {

// Applies a batch such as "set!consumables.coin!12)-(rm!offers". A malformed action is a FormatError, and leaves the
// document half changed.
void ApplyStateBatch(Json& document, std::string_view batch);

// A FormatError unless a reply that wraps the document could still be read back.
void CheckStorable(const Json& document);

}  // namespace Tidewell
