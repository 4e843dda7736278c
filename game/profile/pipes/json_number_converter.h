#pragma once

#include "base/json/json.h"

namespace Tidewell {

namespace JsonNumberConverter {

// The document with every text that is a whole number turned into that number.
Json Convert(const Json& token);

}  // namespace JsonNumberConverter

}  // namespace Tidewell
