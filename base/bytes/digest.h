#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Digests, as lower-case hexadecimal text.
namespace Tidewell {

std::string Md5Hex(std::string_view bytes);
// Of the pieces as one text, which is never made.
std::string Md5Hex(std::span<const std::string_view> pieces);
std::string Sha256Hex(std::string_view bytes);
uint32_t Crc32(std::string_view bytes);

}  // namespace Tidewell
