#pragma once

#include <string>
#include <string_view>

namespace Tidewell {

enum class GzipLevel { Default, Fastest };

std::string Gzip(std::string_view bytes, GzipLevel level = GzipLevel::Default);

// Broken or cut-off input, and output beyond `maxSize`, is a FormatError.
std::string Gunzip(std::string_view bytes, size_t maxSize = 256 << 20);

}  // namespace Tidewell
