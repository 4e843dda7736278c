/*
 * Passes each uid of a list to the content service's skins module. The commands take themselves by
 * value, so the list stays alive through the waits even when the command was a temporary.
 */
#include "game/economy/skins/skin_commands.h"

#include "game/core/session/session.h"
#include "game/services/content/i_resources_service.h"
#include "game/services/content/skins/skin_assets_module.h"

namespace Tidewell {
namespace {

// Null when the session has no content service; both commands then end without doing anything.
Ref<ISkinAssetsModule> SkinAssets() {
  const auto resources = Session::Service::TryGet<IResourcesService>();
  return resources ? resources->SkinsModule() : nullptr;
}

}  // namespace

Task<> ActivateSkinsCommand::Execute(this ActivateSkinsCommand self) {
  if (const auto skins = SkinAssets())
    for (const std::string& uid : self.SkinsUids) co_await skins->Activate(uid);
}

Task<> DeactivateSkinsCommand::Execute(this DeactivateSkinsCommand self) {
  if (const auto skins = SkinAssets())
    for (const std::string& uid : self.SkinsUids) co_await skins->Deactivate(uid);
}

}  // namespace Tidewell
