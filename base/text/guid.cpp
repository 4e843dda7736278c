/*
 * Draws sixteen random bytes, stamps the version and variant bits into them, and writes them out
 * as hex with dashes.
 */
#include "base/text/guid.h"

#include <array>
#include <cstdint>
#include <random>

namespace Tidewell {

std::string NewGuidText() {
  std::random_device device;
  std::array<uint8_t, 16> bytes{};
  for (size_t i = 0; i < bytes.size(); i += 4) {
    const uint32_t word = device();
    for (size_t j = 0; j < 4; ++j) bytes[i + j] = static_cast<uint8_t>(word >> (8 * j));
  }
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0f) | 0x40);  // Version 4: random.
  // The two top bits become 10, the variant, so the fourth group starts with 8, 9, a or b.
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3f) | 0x80);

  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 0x0f];
  }
  return text;
}

}  // namespace Tidewell
