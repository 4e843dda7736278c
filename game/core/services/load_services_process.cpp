/*
 * Copies the configured service templates into the session's locator and runs the copies together.
 * Registration is finished before the first run starts, so a service can look up or wait for one
 * that stands further down the list. Each run sits between a crash keeper check-in and check-out,
 * a recursion mark and its clearing, and two loading messages; a run that throws skips the closing
 * half.
 */
#include "base/async/when.h"
#include "engine/device/platform.h"
#include "game/core/crash/crash_keeper.h"
#include "game/core/crash/recursion_safeguard.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/processes/group_process.h"
#include "game/core/services/i_service.h"
#include "game/core/session/service_locator.h"
#include "game/core/session/session.h"

namespace Tidewell {

// A service template, with replacements for single platforms.
class ServiceConfigureContainer {
public:
  Ref<IService> Service() const {
    // The first entry for the current platform decides, even when its service is null: the default
    // does not step in then.
    for (const PlatformOverride& replacement : _platformOverrides)
      if (replacement._platform == Platform::Current()) return replacement._service;
    return _service;
  }

private:
  struct PlatformOverride {
    RuntimePlatform _platform{};
    Ref<IService> _service;

    STORED_RECORD(_platform, _service);
  };

  std::string _editorName;
  Ref<IService> _service;
  std::vector<PlatformOverride> _platformOverrides;

  STORED_RECORD(_editorName, _service, _platformOverrides);
};

// Registers a group of services and runs them all together; one that needs another waits for it by itself.
class LoadServicesProcess final : public GroupProcess {
  int Weight() const override {
    // Weighs the templates, picked by the same Service() as in the run, because the copies exist
    // only after registration.
    Members templates;
    for (const ServiceConfigureContainer& entry : _servicesContainer) templates.push_back(entry.Service());
    return TotalWeight(templates);
  }

  Task<> OnExecute(Ref<ProcessContext>) override {
    const auto crashKeeper = CrashKeeper::CreateContainer("LoadServicesProcess");
    SendLoadingMessage(false, true);
    Log::Info("Start load services process");

    const std::vector<Ref<IService>> services = RegisterServices();
    // Followed before any run starts, so that progress reported during the first synchronous steps
    // counts too.
    const Subscriptions progress = FollowProgressOf({services.begin(), services.end()});
    std::vector<Task<>> runs;
    for (const auto& service : services) runs.push_back(RunService(service, crashKeeper));
    co_await WhenAll(runs);

    SendLoadingMessage(true, true);
    Log::Info("end load services process");
  }

  // Null entries are logged and left out. For a duplicate the locator answers the service
  // registered first, so the result holds no unregistered copy.
  std::vector<Ref<IService>> RegisterServices() const {
    std::vector<Ref<IService>> services;
    for (const ServiceConfigureContainer& entry : _servicesContainer) {
      if (entry.Service())
        services.push_back(Session::Service::Locator()->RegisterService(entry.Service()));
      else
        Log::Error("ServiceConfigureContainer.'" + Name() + "' service container is null!");
    }
    return services;
  }

  // Both references are taken by value, so the coroutine's frame owns them across the await.
  static Task<> RunService(Ref<IService> service, Ref<CrashKeeperContainer> crashKeeper) {
    // typeid of this reference gives the concrete class of the service, not IService.
    const IService& started = *service;
    crashKeeper->CheckIn(started);
    RecursionSafeguard::CheckRecursionService(typeid(started));
    Log::Info("Load services run service: " + service->TypeName());
    Message::Other::GameLoadingStep::Publish(service->TypeName(), "", false);
    // When another service has already started this one, Run joins that work instead of starting
    // it again.
    co_await service->Run(Session::Token());
    Message::Other::GameLoadingStep::Publish(service->TypeName(), "", true);
    RecursionSafeguard::ClearRecursionCheckService(typeid(started));
    crashKeeper->CheckOut(started);
  }

  std::vector<ServiceConfigureContainer> _servicesContainer;

  STORED(LoadServicesProcess, GroupProcess, _servicesContainer);
};

// Marks the place in a launch list; the session has already made the locator.
class CreateServiceLocatorProcess final : public BaseProcess {
  Task<> OnExecute(Ref<ProcessContext>) override { return {}; }

  std::vector<ServiceConfigureContainer> _initialServicesContainer;

  STORED(CreateServiceLocatorProcess, BaseProcess, _initialServicesContainer);
};

REGISTER_STORED(LoadServicesProcess);
REGISTER_STORED(CreateServiceLocatorProcess);

}  // namespace Tidewell
