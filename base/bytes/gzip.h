#pragma once

#include <string>
#include <string_view>

namespace Tidewell {

std::string Gzip(std::string_view bytes);

// Broken or cut-off input, and output beyond `maxSize`, is a FormatError.
std::string Gunzip(std::string_view bytes, size_t maxSize = 256 << 20);

}  // namespace Tidewell
