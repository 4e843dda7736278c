#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Digests, as lower-case hexadecimal text.
namespace Tidewell {

std::string Md5Hex(std::string_view bytes);
std::string Sha1Hex(std::string_view bytes);
std::string Sha256Hex(std::string_view bytes);
uint32_t Crc32(std::string_view bytes);

}  // namespace Tidewell
