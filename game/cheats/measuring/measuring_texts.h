#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tidewell::MeasuringTexts {

// A decimal number with a point, whatever the device's language: "0.5", "-1", "2".
std::optional<float> ParseDecimal(std::string_view text);
std::string InvariantText(float value);

// What the memory overlay has seen: the machine in MB, the heap in bytes, the allocator's total in MiB.
struct RamFigures {
  int MaxRam = 0;
  int64_t CurrentControl = 0;
  int64_t MaxControl = 0;
  int64_t AllUsed = 0;
  int64_t MaxAllUsed = 0;
  int64_t Reserved = 0;
};

// Its six lines, in the order of its fields.
std::vector<std::string> OverlayLines(const RamFigures& figures);

}  // namespace Tidewell::MeasuringTexts
