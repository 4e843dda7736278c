#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Tidewell {

enum class GzipLevel { Default, Fastest };

std::string Gzip(std::string_view bytes, GzipLevel level = GzipLevel::Default);

// A piece of a gzip stream, compressed alone: pieces made apart can be joined in any order into one stream, so a
// text made of parts that come again is compressed only where it is new.
struct GzipPiece {
  std::string Deflated;
  uint32_t Crc = 0;
  size_t Size = 0;
};

GzipPiece DeflatePiece(std::string_view bytes, GzipLevel level = GzipLevel::Default);
std::string GzipJoined(const std::vector<const GzipPiece*>& pieces);

// Broken or cut-off input, and output beyond `maxSize`, is a FormatError.
std::string Gunzip(std::string_view bytes, size_t maxSize = 256 << 20);

}  // namespace Tidewell
