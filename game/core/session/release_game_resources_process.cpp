#include <algorithm>

#include "engine/scene/scene.h"
#include "game/core/bus/message_service.h"
#include "game/core/global/global.h"
#include "game/core/processes/base_process.h"
#include "game/core/session/service_locator.h"
#include "game/core/session/session.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/ui/framework/service/ui_service.h"

namespace Tidewell {

// Takes the running game apart, from what the player sees down to the services.
class ReleaseGameResourcesProcess final : public BaseProcess {
  Task<> OnExecute(Ref<ProcessContext>) override {
    const auto services = Session::Service::Locator()->Services();
    if (const auto ui = Session::Service::TryGet<IUiService>()) ui->Release();
    if (const auto locations = Session::Service::TryGet<ILocationService>()) locations->DestroyLocation();
    Scene::Load(nullptr);
    Session::Service::Locator()->Dispose();

    // Newest first, which leaves the ones that everything stands on to the end.
    std::for_each(services.rbegin(), services.rend(), [](const Ref<IService>& service) { service->Release(); });
    Global::Release();
    co_return;
  }

  STORED(ReleaseGameResourcesProcess, BaseProcess);
};

REGISTER_STORED(ReleaseGameResourcesProcess);

}  // namespace Tidewell
