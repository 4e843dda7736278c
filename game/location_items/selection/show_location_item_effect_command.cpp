/*
 * Starts the sound without waiting for it, then loads the effect, keeps it over the item for its
 * lifetime and destroys it. The sound does not depend on the effect, so it plays even when the
 * item has no view.
 */
#include "game/location_items/selection/show_location_item_effect_command.h"

#include "base/async/scope_guard.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/states/state.h"
#include "game/location_items/views/view.h"
#include "game/services/audio/audio_commands.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {

Task<> ShowLocationItemEffectCommand::Execute(this ShowLocationItemEffectCommand self) {
  if (self.Sound.IsSet()) PlayEffectCommand{AssetReferenceAudioClip(self.Sound)}.Execute().Forget();
  if (!self.EffectReference.IsSet()) co_return;

  // An item that has left the map, or stands between two states, has no view for the effect to stand over.
  const Ref<IView> view = self.Item ? LiveViewOf(*self.Item) : nullptr;
  const Ref<SceneObject> object = view ? view->GameObject() : nullptr;
  if (!object) co_return;
  // Worked out before the load, so the effect still has its place if the item goes away while the
  // asset is loading.
  const Vector3 position = object->Position() + self.EffectOffset;
  const Ref<SceneObject> effect = co_await CustomInstantiate(self.EffectReference, nullptr);
  // Set up before the effect is first used, so it is destroyed on every way out from here, an
  // exception during the wait included.
  const ScopeGuard removal([&] { effect->Destroy(); });
  effect->SetPosition(position);
  effect->SetLocalScale(self.EffectScale);
  co_await Delay(self.EffectLifetime);
}

}  // namespace Tidewell
