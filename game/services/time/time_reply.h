#pragma once

#include <cstdint>
#include <string>

namespace Tidewell {

// The Unix seconds in a time server's reply, "seconds:signature". One that is malformed or wrongly signed is an Error.
int64_t ReadTimeReply(const std::string& body);

}  // namespace Tidewell
