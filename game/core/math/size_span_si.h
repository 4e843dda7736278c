/*
 * Holds a byte count and reads it either as a whole total in one unit or as the part left over
 * below the next unit. Each step between units goes through the neighbouring one, and the division
 * drops the fraction.
 */
#pragma once

#include <cstdint>

namespace Tidewell {

// A count of bytes in units of a thousand.
class SizeSpanSi {
public:
  static constexpr int64_t UNIT = 1000;

  static constexpr SizeSpanSi FromBytes(int64_t count) { return SizeSpanSi(count); }
  static constexpr SizeSpanSi FromKilobytes(int64_t count) { return FromBytes(count * UNIT); }
  static constexpr SizeSpanSi FromMegabytes(int64_t count) { return FromKilobytes(count * UNIT); }
  static constexpr SizeSpanSi FromGigabytes(int64_t count) { return FromMegabytes(count * UNIT); }

  constexpr int64_t TotalBytes() const { return _totalBytes; }
  constexpr int64_t TotalKilobytes() const { return TotalBytes() / UNIT; }
  constexpr int64_t TotalMegabytes() const { return TotalKilobytes() / UNIT; }
  constexpr int64_t TotalGigabytes() const { return TotalMegabytes() / UNIT; }

  // For 1234567 bytes the parts are 567 bytes, 234 kilobytes and 1 megabyte, while TotalKilobytes
  // is 1234. A negative count gives parts that are negative or zero.
  constexpr int64_t Bytes() const { return TotalBytes() % UNIT; }
  constexpr int64_t Kilobytes() const { return TotalKilobytes() % UNIT; }
  constexpr int64_t Megabytes() const { return TotalMegabytes() % UNIT; }
  constexpr int64_t Gigabytes() const { return TotalGigabytes() % UNIT; }

private:
  constexpr explicit SizeSpanSi(int64_t totalBytes) : _totalBytes(totalBytes) {}

  int64_t _totalBytes;
};

}  // namespace Tidewell
