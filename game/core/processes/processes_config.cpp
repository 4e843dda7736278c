/*
 * Runs the stored processes strictly in order with one shared ProcessContext, and can list them
 * together with the objects they hold. A nested run borrows its caller's process context and
 * leaves the disposal to the caller.
 */
#include "game/core/processes/processes_config.h"

#include "game/core/crash/crash_keeper.h"
#include "game/core/processes/context.h"
#include "game/core/processes/process_context.h"

namespace Tidewell {
namespace {

// Lists a holder before its members: if A holds B and C, and B holds D, the order is A, B, D, C.
void AddWithMembers(const Ref<Object>& object, std::vector<Ref<Object>>& all) {
  all.push_back(object);
  if (const auto holder = As<IMultipleMemberHolder>(object))
    for (const auto& member : holder->GetAllMembers()) AddWithMembers(member, all);
}

}  // namespace

REGISTER_STORED(ProcessesConfig);

Task<> ProcessesConfig::StartAsync(Ref<ProcessContext> processContext, Ref<CrashKeeperContainer> crashKeeper,
                                   Ref<Context> context) {
  const bool isNested = processContext != nullptr;
  // `context` counts only here; when a process context is given, it is ignored.
  if (!isNested) processContext = New<ProcessContext>(context ? context : New<Context>("town"));

  for (const auto& process : _processes) {
    if (crashKeeper) crashKeeper->CheckIn(*process);
    co_await process->Execute(processContext);
    // Not reached when Execute throws, so the process that failed stays checked in.
    if (crashKeeper && isNested) crashKeeper->CheckOut(*process);
  }
  if (!isNested) processContext->Dispose();
}

void ProcessesConfig::RegisterProcessesProgress(const Ref<ProcessesProgress>& progress) {
  for (const auto& process : _processes) process->RegisterProcessesProgress(progress);
}

std::vector<Ref<Object>> ProcessesConfig::AllMembers() const {
  std::vector<Ref<Object>> all;
  for (const auto& process : _processes) AddWithMembers(process, all);
  return all;
}

}  // namespace Tidewell
