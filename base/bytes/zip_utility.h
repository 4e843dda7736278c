#pragma once

#include <string>
#include <string_view>

namespace Tidewell {

// Zip archives in memory.
namespace ZipUtility {

// An archive of one entry, compressed with BZip2, or kept as it is where it is read more often than it is carried.
enum class Kept { Compressed, Stored };
std::string Pack(const std::string& entryName, std::string_view bytes, Kept kept = Kept::Compressed);

// The entry with exactly that name; empty when there is none. A damaged archive, or an entry beyond `maxSize`, is a
// FormatError.
std::string Unpack(const std::string& entryName, std::string_view archive, size_t maxSize = 256 << 20);

}  // namespace ZipUtility

}  // namespace Tidewell
