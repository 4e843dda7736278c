#pragma once

#include <string>
#include <typeinfo>
#include <vector>

namespace Tidewell {

// Stops a service or provider from being started while its own start is under way: marking a type twice throws.
struct RecursionSafeguard {
  static void CheckRecursionService(const std::type_info& type);
  static void CheckRecursionProvider(const std::type_info& type);
  static void ClearRecursionCheckService(const std::type_info& type);
  static void ClearRecursionCheckProvider(const std::type_info& type);
  static void Clear();

  // The types whose start is under way. Work that recovers from a failed start puts back what stood before it, since
  // a failed start keeps its marks.
  struct Marks {
    std::vector<std::string> Services;
    std::vector<std::string> Providers;
  };
  static Marks Current();
  static void Restore(Marks marks);
};

}  // namespace Tidewell
