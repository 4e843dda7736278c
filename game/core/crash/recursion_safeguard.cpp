#include "game/core/crash/recursion_safeguard.h"

#include <algorithm>

#include "base/diagnostics/errors.h"
#include "base/object/object.h"
#include "base/text/text.h"
#include "engine/loop/engine.h"

namespace Tidewell {
namespace {

struct StartMarks final : EngineModule {
  std::vector<std::string> Services;
  std::vector<std::string> Providers;
};

StartMarks& Marks() { return Engine::Module<StartMarks>(); }

void Mark(std::vector<std::string>& marks, const std::type_info& type) {
  const std::string& name = FullTypeName(type);
  if (std::ranges::count(marks, name) > 0) throw Error("Detected recursion: " + Join(marks, "->") + "->" + name);
  marks.push_back(name);
}

}  // namespace

void RecursionSafeguard::CheckRecursionService(const std::type_info& type) { Mark(Marks().Services, type); }

void RecursionSafeguard::CheckRecursionProvider(const std::type_info& type) { Mark(Marks().Providers, type); }

void RecursionSafeguard::ClearRecursionCheckService(const std::type_info& type) {
  std::erase(Marks().Services, FullTypeName(type));
}

void RecursionSafeguard::ClearRecursionCheckProvider(const std::type_info& type) {
  std::erase(Marks().Providers, FullTypeName(type));
}

void RecursionSafeguard::Clear() {
  Marks().Services.clear();
  Marks().Providers.clear();
}

}  // namespace Tidewell
