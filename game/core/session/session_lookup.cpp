
/*
 * Answers Session's lookups from the current locator, and runs what they find. EnsureRun joins a
 * task that the target already has, and otherwise starts a run under a recursion mark, which is
 * cleared once the run succeeds. RunData works differently: it picks the providers of one kind and
 * runs them in sequence, without asking first whether they have started.
 */
#include "game/core/crash/recursion_safeguard.h"
#include "game/core/log/log.h"
#include "game/core/providers/i_provider.h"
#include "game/core/services/i_service.h"
#include "game/core/session/service_locator.h"
#include "game/core/session/session_state.h"

namespace Tidewell {
namespace {

// Type information lives as long as the program, so a task may hold on to it.
struct TypeKey {
  const std::type_info* Info;
};

using TypeMark = void (*)(const std::type_info&);

// The mark stays after a failure, until the session ends.
template <class Runnable>
Task<> RunMarked(Ref<Runnable> runnable, TypeKey type, TypeMark mark, TypeMark clear) {
  // Marked before Run is called, so that a request for the same type from inside the work meets
  // the mark.
  mark(*type.Info);
  co_await runnable->Run(Session::Token());
  clear(*type.Info);
}

Task<> RunMarked(Ref<IProvider> provider, TypeKey type) {
  return RunMarked(provider, type, &RecursionSafeguard::CheckRecursionProvider,
                   &RecursionSafeguard::ClearRecursionCheckProvider);
}

Task<> RunUnlessStarted(Ref<Object> target, TypeKey type) {
  if (const auto service = As<IService>(target)) {
    // The task stays after the run has ended, until Release. A service that is running or done is
    // therefore only awaited, and no second mark is set for it.
    const auto run = service->TryGetRunningTask();
    co_await (run ? *run
                  : RunMarked(service, type, &RecursionSafeguard::CheckRecursionService,
                              &RecursionSafeguard::ClearRecursionCheckService));
  } else {
    const auto provider = Cast<IProvider>(target);
    const auto run = provider->TryGetRunningTask();
    co_await (run ? *run : RunMarked(provider, type));
  }
}

// All runs share one key, so each mark is cleared before the next is set. The first failure ends
// the sequence. The vector is taken by value to live in the coroutine's frame.
Task<> RunInTurn(std::vector<Ref<IProvider>> providers, TypeKey type) {
  for (const auto& provider : providers) co_await RunMarked(provider, type);
}

}  // namespace

Ref<Object> Session::TryFind(Kind kind, const std::type_info& interface) {
  const Ref<ServiceLocator>& locator = SessionState::Current().Locator;
  // With no locator in place a lookup finds nothing instead of failing.
  if (!locator) return nullptr;
  if (kind == Kind::Service) return locator->TryGetService(interface);
  return locator->TryGetLogicProvider(interface);
}

Ref<Object> Session::Find(Kind kind, const std::type_info& interface) {
  Ref<Object> found = TryFind(kind, interface);
  if (!found)
    Log::Error((kind == Kind::Service ? "Not found service: " : "Not found provider: ") + FullTypeName(interface));
  return found;
}

Task<> Session::EnsureRun(Kind kind, const std::type_info& interface) {
  return RunUnlessStarted(Find(kind, interface), {&interface});
}

uint64_t Session::ProvidersVersion() { return ServiceLocator::LogicProvidersVersion(); }

Ref<ServiceLocator> Session::Service::Locator() { return SessionState::Current().Locator; }

Task<> Session::Service::WaitRun(const std::type_info& interface) { return Locator()->WaitRun(interface); }

Task<> Session::Provider::RunData(const std::type_info& kind, bool (*isOfKind)(const Ref<Object>&)) {
  // Providers() returns a list of its own, so a provider registered during these runs is not
  // visited, and one removed meanwhile stays alive until the end.
  auto providers = Service::Locator()->Providers();
  std::erase_if(providers, [&](const Ref<IProvider>& provider) { return !isOfKind(provider); });
  return RunInTurn(std::move(providers), {&kind});
}

}  // namespace Tidewell
