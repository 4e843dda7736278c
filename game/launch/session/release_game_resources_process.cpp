/*
 * Releases the location items, the interface and the location, then unloads the scene, disposes
 * the locator and releases the services one by one. Parts that the session never got are skipped,
 * so a session that was only half launched can be taken apart too. The order of the services is
 * settled first, while the locator can still answer.
 */
#include <algorithm>

#include "engine/scene/scene.h"
#include "game/core/bus/message_service.h"
#include "game/core/collections/lists.h"
#include "game/core/global/global.h"
#include "game/core/processes/base_process.h"
#include "game/core/session/service_locator.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/network/network_service.h"
#include "game/services/cheats/i_cheat_service.h"
#include "game/services/content/i_resources_service.h"
#include "game/ui/framework/service/ui_service.h"

namespace Tidewell {

// Takes the running game apart, from what the player sees down to the services.
class ReleaseGameResourcesProcess final : public BaseProcess {
  Task<> OnExecute(Ref<ProcessContext>) override {
    // Has to come before Dispose: the loop below works from this list and no longer asks the
    // locator.
    const auto services = InReleaseOrder();
    if (const auto items = Session::Provider::TryGet<ILocationItemsProvider>()) items->Release();
    if (const auto ui = Session::Service::TryGet<IUiService>()) ui->Release();
    if (const auto locations = Session::Service::TryGet<ILocationService>()) locations->DestroyLocation();
    Scene::Load(nullptr);
    Session::Service::Locator()->Dispose();
    for (const auto& service : services) service->Release();
    Global::Release();
    co_return;
  }

  // Newest first, and last of all the ones that everything stands on.
  static std::vector<Ref<IService>> InReleaseOrder() {
    using Service = Session::Service;
    const std::vector<Ref<IService>> last{Service::TryGet<INetworkService>(), Service::TryGet<ICheatService>(),
                                          Service::TryGet<ITimeService>(), Service::TryGet<IMessageService>(),
                                          Service::TryGet<IResourcesService>()};
    std::vector<Ref<IService>> services = Service::Locator()->Services();
    std::ranges::reverse(services);
    // Each one found moves to the back, so the order of this list is the order at the end.
    // Resources, Time, B, Network, A becomes B, A, Network, Time, Resources. A service that is
    // absent is not removed and so not added either.
    for (const auto& service : last)
      if (Remove(services, service)) services.push_back(service);
    return services;
  }

  STORED(ReleaseGameResourcesProcess, BaseProcess);
};

REGISTER_STORED(ReleaseGameResourcesProcess);

}  // namespace Tidewell
