/*
 * Collects timestamped notes on objects that are at work. A container lists its checked-in targets
 * by address, each with its own growing text, and Report joins them after the container's log.
 * CrashKeeper tracks containers weakly in an engine module, so a message can reach a target's
 * entry without the sender knowing the container.
 */
#include "game/core/crash/crash_keeper.h"

#include <algorithm>

#include "base/text/format.h"
#include "engine/loop/engine.h"
#include "engine/loop/time.h"

namespace Tidewell {
namespace {

struct OpenContainers final : EngineModule {
  std::vector<Weak<CrashKeeperContainer>> All;
};

std::string Timestamp() { return Time::DeviceNow().ToText(); }

}  // namespace

CrashKeeperContainer::CrashKeeperContainer(const std::string& name)
    : _containerLog(Format("{}\r\n{}\r\n", name, Timestamp())) {}

// Checking in twice keeps the first entry and what was logged to it.
void CrashKeeperContainer::CheckIn(const Object& target) {
  if (std::ranges::count(_targets, &target, &Target::Identity) == 0)
    _targets.push_back({&target, Timestamp() + " Run " + FullTypeName(typeid(target))});
}

// Call this before the target is destroyed: entries match by address, so a later object at the
// same address would be taken for it.
void CrashKeeperContainer::CheckOut(const Object& target) {
  std::erase_if(_targets, [&](const Target& entry) { return entry.Identity == &target; });
}

// The result tells FindContainerAndSetLog whether to go on to the next container.
bool CrashKeeperContainer::TrySetLog(const Object& target, std::string_view message) {
  const auto found = std::ranges::find(_targets, &target, &Target::Identity);
  if (found != _targets.end()) found->Entry += Format("\r\n{} -> {}", Timestamp(), message);
  return found != _targets.end();
}

void CrashKeeperContainer::SetContainerLog(std::string_view message) {
  _containerLog += Format("{} Container: {}", Timestamp(), message);
}

std::string CrashKeeperContainer::Report() const {
  std::string report = _containerLog;
  for (const Target& target : _targets) report += "\r\n" + target.Entry;
  return report;
}

Ref<CrashKeeperContainer> CrashKeeper::CreateContainer(const std::string& name) {
  auto& containers = Engine::Module<OpenContainers>().All;
  // Containers that have died are cleared out here, when a new one is made; until then lookups
  // skip them.
  std::erase_if(containers, [](const auto& container) { return !container; });
  const auto container = New<CrashKeeperContainer>(name);
  containers.emplace_back(container);
  return container;
}

void CrashKeeper::FindContainerAndSetLog(const Object& target, std::string_view message) {
  for (const auto& container : Engine::Module<OpenContainers>().All)
    if (container && container->TrySetLog(target, message)) return;
}

}  // namespace Tidewell
