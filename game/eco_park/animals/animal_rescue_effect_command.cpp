/*
 * Runs the rescue effect as one coroutine, from its creation to its removal, while the camera
 * moves alongside without being waited for.
 */
#include "game/eco_park/animals/animal_rescue_effect_command.h"

#include "engine/scene/scene_object.h"
#include "game/eco_park/animals/animal_object.h"
#include "game/location/camera/focus_camera_command.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {

// Takes the command by value, so its fields outlive a temporary command across the waits.
Task<> AnimalRescueEffectCommand::Execute(this AnimalRescueEffectCommand self) {
  const Ref<SceneObject> effect = co_await CustomInstantiate(self._effectPrefab, nullptr, true);
  if (!effect) co_return;
  effect->SetPosition(self._worldPosition);
  const auto rescue = effect->GetComponent<AnimalRescueEffect>();
  if (!rescue) co_return;
  FocusCameraCommand{.Target = self._axialPosition, .ClearQuery = false}.Execute().Forget();
  co_await rescue->WaitComplete(self._landingAction);
  effect->Destroy();
}

}  // namespace Tidewell
