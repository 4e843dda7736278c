#pragma once

#include <cstdint>

namespace Tidewell::HashUtility {

// A key for a pair of numbers, such as a grid position.
constexpr int GetHashCode(int a, int b) { return a ^ static_cast<int>(static_cast<uint32_t>(b) << 2); }

}  // namespace Tidewell::HashUtility
