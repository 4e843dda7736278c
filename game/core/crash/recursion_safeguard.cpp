/*
 * Keeps two separate lists of type names, services and providers, in an engine module. A check
 * adds the name and the matching clear removes it, so each successful check needs a clear once the
 * start is over. Current and Restore copy both lists out and back.
 */
#include "game/core/crash/recursion_safeguard.h"

#include <algorithm>

#include "base/diagnostics/errors.h"
#include "base/object/object.h"
#include "base/text/text.h"
#include "engine/loop/engine.h"

namespace Tidewell {
namespace {

struct StartMarks final : EngineModule, RecursionSafeguard::Marks {};

StartMarks& StartedMarks() { return Engine::Module<StartMarks>(); }

void Mark(std::vector<std::string>& marks, const std::type_info& type) {
  const std::string& name = FullTypeName(type);
  // Thrown before the push, so the list stays unchanged. With A and B marked, marking A again
  // reports "A->B->A".
  if (std::ranges::count(marks, name) > 0) throw Error("Detected recursion: " + Join(marks, "->") + "->" + name);
  marks.push_back(name);
}

}  // namespace

void RecursionSafeguard::CheckRecursionService(const std::type_info& type) { Mark(StartedMarks().Services, type); }

void RecursionSafeguard::CheckRecursionProvider(const std::type_info& type) { Mark(StartedMarks().Providers, type); }

void RecursionSafeguard::ClearRecursionCheckService(const std::type_info& type) {
  std::erase(StartedMarks().Services, FullTypeName(type));
}

void RecursionSafeguard::ClearRecursionCheckProvider(const std::type_info& type) {
  std::erase(StartedMarks().Providers, FullTypeName(type));
}

RecursionSafeguard::Marks RecursionSafeguard::Current() { return StartedMarks(); }

void RecursionSafeguard::Restore(RecursionSafeguard::Marks marks) {
  // The cast assigns only the Marks part and leaves the module base untouched.
  static_cast<RecursionSafeguard::Marks&>(StartedMarks()) = std::move(marks);
}

void RecursionSafeguard::Clear() {
  StartedMarks().Services.clear();
  StartedMarks().Providers.clear();
}

}  // namespace Tidewell
