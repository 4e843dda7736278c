/*
 * Holds deep copies of service and provider templates and answers lookups by interface.
 * Registering a new service subscribes to its end event, which completes the task that WaitRun
 * handed out for that interface. Logic providers are filed twice, by trigger for release and by
 * interface for lookup, and changes to the second index move a version that tells outside caches
 * to look again.
 */
#include "game/core/session/service_locator.h"

#include <utility>

#include "base/stored/stored_copier.h"
#include "base/text/format.h"
#include "game/core/log/log.h"
#include "game/core/providers/i_provider.h"
#include "game/core/services/i_service.h"

namespace Tidewell {
namespace {

// One count for all locators: it goes on from session to session, so a version kept from an
// earlier one does not come up again.
uint64_t logicProvidersVersion = 0;

}  // namespace

uint64_t ServiceLocator::LogicProvidersVersion() { return logicProvidersVersion; }

Ref<IService> ServiceLocator::RegisterService(const Ref<IService>& stored) {
  const Ref<IService> service = DeepCopy(stored);
  const std::type_index interface = service->Interface();
  // emplace keeps the first service of an interface; a later copy is dropped and its caller gets
  // the first.
  const auto [entry, isNew] = _services.emplace(interface, service);
  if (isNew)
    _subscriptions += service->EndRunEvent().Subscribe(this, [this, interface] { OnServiceRun(interface); });
  else
    Log::Error(Format("Try add duplicated service! {0}", FullTypeName(service->Interface())));
  return entry->second;
}

Ref<IProvider> ServiceLocator::RegisterProvider(const Ref<IProvider>& stored) {
  const Ref<IProvider> provider = DeepCopy(stored);
  // Filed here even when its interface turns out to be taken, so that the trigger still releases
  // it.
  _activeProviders[provider->ReleaseTrigger()].push_back(provider);
  const auto logic = As<ILogicProvider>(provider);
  if (!logic) return provider;
  if (_logicProviders.emplace(logic->Interface(), logic).second)
    ++logicProvidersVersion;
  else
    Log::Error(Format("Try add duplicated provider: {0}", FullTypeName(logic->Interface())));
  return provider;
}

Ref<IService> ServiceLocator::TryGetService(const std::type_info& interface) const {
  const auto found = _services.find(interface);
  return found == _services.end() ? nullptr : found->second;
}

Ref<ILogicProvider> ServiceLocator::TryGetLogicProvider(const std::type_info& interface) const {
  const auto found = _logicProviders.find(interface);
  return found == _logicProviders.end() ? nullptr : found->second;
}

std::vector<Ref<IService>> ServiceLocator::Services() const {
  std::vector<Ref<IService>> services;
  for (const auto& [interface, service] : _services) services.push_back(service);
  return services;
}

std::vector<Ref<IProvider>> ServiceLocator::Providers() const {
  std::vector<Ref<IProvider>> providers;
  for (const auto& [trigger, group] : _activeProviders) providers.insert(providers.end(), group.begin(), group.end());
  return providers;
}

Task<> ServiceLocator::WaitRun(const std::type_info& interface) {
  const Ref<IService> service = TryGetService(interface);
  const auto run = service ? service->TryGetRunningTask() : std::nullopt;
  // A task is there from the start of a run until Release, so a finished run answers at once.
  // Otherwise the callers for one interface share a single source, which operator[] makes on first
  // use.
  return run ? *run : _waitRunSources[interface].GetTask();
}

void ServiceLocator::OnServiceRun(std::type_index interface) {
  // The entry leaves the map before it completes, so a waiter that resumes here and calls WaitRun
  // again does not disturb it.
  if (const auto waiters = _waitRunSources.extract(interface)) waiters.mapped().Complete();
}

void ServiceLocator::InvokeTrigger(const std::string& trigger) {
  if (!_activeProviders.contains(trigger)) return;
  // Walks a copy, as a Release that registers a provider under this trigger would grow the
  // original vector.
  for (const auto& provider : std::vector(_activeProviders.at(trigger))) {
    provider->Release();
    // erase answers 0 or 1, so the version moves only if an entry went.
    if (const auto logic = As<ILogicProvider>(provider))
      logicProvidersVersion += _logicProviders.erase(logic->Interface());
  }
  _activeProviders.erase(trigger);
}

void ServiceLocator::Dispose() {
  _subscriptions.Clear();
  // Emptied before anything dies, as a destructor may look something up.
  const auto services = std::exchange(_services, {});
  const auto providers = std::exchange(_activeProviders, {});
  _logicProviders.clear();
  ++logicProvidersVersion;
  // Waiters whose service never ended its run are cancelled, not left hanging.
  for (const auto& [interface, waiters] : std::exchange(_waitRunSources, {})) waiters.Cancel();
}

}  // namespace Tidewell
