#pragma once

#include <typeinfo>

namespace Tidewell {

// Stops a service or provider from being started while its own start is under way: marking a type twice throws.
struct RecursionSafeguard {
  static void CheckRecursionService(const std::type_info& type);
  static void CheckRecursionProvider(const std::type_info& type);
  static void ClearRecursionCheckService(const std::type_info& type);
  static void ClearRecursionCheckProvider(const std::type_info& type);
  static void Clear();
};

}  // namespace Tidewell
