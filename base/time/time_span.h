#pragma once

#include <chrono>
#include <cstdint>

namespace Tidewell {

// A length of time in ticks of 100 ns. Whole seconds, minutes and so on convert to it by themselves.
using TimeSpan = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

using Milliseconds = std::chrono::milliseconds;
using Seconds = std::chrono::seconds;
using Minutes = std::chrono::minutes;
using Hours = std::chrono::hours;
using Days = std::chrono::days;

using namespace std::chrono_literals;

// To the nearest tick. NaN is zero, and what is too long is the longest span.
TimeSpan FromSeconds(double seconds);

constexpr double TotalSeconds(TimeSpan span) { return static_cast<double>(span.count()) / 1e7; }
constexpr double TotalMilliseconds(TimeSpan span) { return static_cast<double>(span.count()) / 1e4; }

}  // namespace Tidewell
