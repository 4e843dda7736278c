#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "base/stored/stored.h"

namespace Tidewell {

// A range of whole numbers; -1 at an end means "not set". It holds both its ends, yet ranges that only touch do not
// intersect.
class RangeData {
public:
  RangeData() = default;
  RangeData(int64_t from, int64_t to) : _from(from), _to(to) {}

  int64_t From() const { return _from; }
  int64_t To() const { return _to; }
  void SetFrom(int64_t from) { _from = from; }
  void SetTo(int64_t to) { _to = to; }
  void SetRange(int64_t from, int64_t to) { *this = {from, to}; }

  bool IsInRange(int64_t value) const { return _from <= value && value <= _to; }

  // As exact as a float is.
  int64_t GetCenter() const {
    const auto sum = static_cast<int64_t>(static_cast<uint64_t>(_from) + static_cast<uint64_t>(_to));
    return static_cast<int64_t>(static_cast<float>(sum) * 0.5f);
  }

  bool IntersectWithRange(const RangeData& other) const { return other._from < _to && _from < other._to; }

  std::optional<RangeData> GetIntersectionWithRange(const RangeData& other) const {
    if (!IntersectWithRange(other)) return std::nullopt;
    return RangeData(std::max(_from, other._from), std::min(_to, other._to));
  }

  bool operator==(const RangeData&) const = default;

private:
  int64_t _from = -1;
  int64_t _to = -1;

  STORED_RECORD(_from, _to);
};

}  // namespace Tidewell
