#pragma once

#include <string>

namespace Tidewell {

// What is left of a tool within one drag, so that a sweep over many items never promises more than the player holds.
class ToolRemainsCounter {
public:
  // Only the first call reads the player's count.
  void Initialize(const std::string& consumableUid);
  bool TryReserve(int amount);

private:
  bool _initialized = false;
  int _count = 0;
};

}  // namespace Tidewell
