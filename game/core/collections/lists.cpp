/*
 * The untemplated helpers behind the list templates: errors and warnings, a range check, the
 * ordering that both sorts use, and a median.
 */
#include "game/core/collections/lists.h"

#include <list>
#include <numeric>

#include "base/diagnostics/errors.h"
#include "base/text/format.h"
#include "game/core/log/log.h"

namespace Tidewell {

void Detail::ThrowEmptyCollection() { throw NotFoundError("Collection is empty."); }

void Detail::WarnOfEmptyCollection() { Log::Warning("Collection is empty - returning default value."); }

// A linked list's merge sort never leaves its range, whatever the comparer answers.
std::vector<size_t> Detail::StableOrder(size_t count, const std::function<bool(size_t, size_t)>& isBefore) {
  // Sorts positions rather than items: for the keys 3, 1, 2 the result is 1, 2, 0, the old index
  // for each new place.
  std::list<size_t> order(count);
  std::iota(order.begin(), order.end(), 0);
  order.sort(isBefore);
  return {order.begin(), order.end()};
}

void Detail::CheckSlice(size_t size, size_t start, size_t length) {
  // The start is tested first, so the subtraction cannot wrap below zero. With size 5 and start 3,
  // a length of 2 passes and 3 throws.
  if (start > size || length > size - start) throw NotFoundError("The range lies outside the list.");
}

void Detail::WarnOfLengthMismatch(const std::type_info& first, size_t firstSize, const std::type_info& second,
                                  size_t secondSize) {
  Log::Warning(Format("Arrays length mismatch: {0} - {1}, {2} - {3}", SimpleTypeName(first), firstSize,
                      SimpleTypeName(second), secondSize));
}

float Median(std::vector<float> numbers) {
  if (numbers.empty()) return 0;
  // A strong order places even NaN, for which a plain less-than would break the sort's
  // precondition.
  std::ranges::sort(numbers, [](float left, float right) { return std::strong_order(left, right) < 0; });
  const size_t half = numbers.size() / 2;
  // An even count averages the middle two: 1, 2, 4, 10 gives 3.
  return numbers.size() % 2 == 1 ? numbers[half] : (numbers[half - 1] + numbers[half]) * 0.5f;
}

}  // namespace Tidewell
