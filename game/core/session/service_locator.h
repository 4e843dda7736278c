#pragma once

#include <typeindex>
#include <unordered_map>
#include <vector>

#include "base/async/task_source.h"
#include "base/containers/ordered_map.h"

namespace Tidewell {

class ILogicProvider;
class IProvider;
class IService;

// The services and providers of one session. Game code reaches them through Session.
class ServiceLocator final : public virtual Object {
public:
  // Both register a copy of the template, and answer what is registered.
  Ref<IService> RegisterService(const Ref<IService>& stored);
  Ref<IProvider> RegisterProvider(const Ref<IProvider>& stored);

  Ref<IService> TryGetService(const std::type_info& interface) const;
  Ref<ILogicProvider> TryGetLogicProvider(const std::type_info& interface) const;

  // In the order of registration; the providers by trigger.
  std::vector<Ref<IService>> Services() const;
  std::vector<Ref<IProvider>> Providers() const;

  // Until the service has run, whether or not it is registered yet. It never starts the service.
  Task<> WaitRun(const std::type_info& interface);

  // Releases every provider of the trigger, in the order of registration.
  void InvokeTrigger(const std::string& trigger);

  // Forgets everything, and releases nothing.
  void Dispose();

  // Moves on whenever a logic provider comes or goes in any locator, so that one found before may be kept until then.
  static uint64_t LogicProvidersVersion();

private:
  void OnServiceRun(std::type_index interface);

  OrderedMap<std::type_index, Ref<IService>> _services;
  OrderedMap<std::string, std::vector<Ref<IProvider>>> _activeProviders;
  std::unordered_map<std::type_index, Ref<ILogicProvider>> _logicProviders;
  std::unordered_map<std::type_index, TaskSource<>> _waitRunSources;
  Subscriptions _subscriptions;
};

}  // namespace Tidewell
