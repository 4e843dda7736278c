#include "game/core/collections/lists.h"

#include "base/diagnostics/errors.h"
#include "base/text/format.h"
#include "game/core/logging/log.h"

namespace Tidewell {

void Detail::ThrowEmptyCollection() { throw NotFoundError("Collection is empty."); }

void Detail::WarnOfEmptyCollection() { Log::Warning("Collection is empty - returning default value."); }

void Detail::CheckSlice(size_t size, size_t start, size_t length) {
  if (start > size || length > size - start) throw NotFoundError("The range lies outside the list.");
}

void Detail::WarnOfLengthMismatch(const std::type_info& first, size_t firstSize, const std::type_info& second,
                                  size_t secondSize) {
  Log::Warning(Format("Arrays length mismatch: {0} - {1}, {2} - {3}", SimpleTypeName(first), firstSize,
                      SimpleTypeName(second), secondSize));
}

float Median(std::vector<float> numbers) {
  if (numbers.empty()) return 0;
  std::ranges::sort(numbers, [](float left, float right) { return std::strong_order(left, right) < 0; });
  const size_t half = numbers.size() / 2;
  return numbers.size() % 2 == 1 ? numbers[half] : (numbers[half - 1] + numbers[half]) * 0.5f;
}

}  // namespace Tidewell
