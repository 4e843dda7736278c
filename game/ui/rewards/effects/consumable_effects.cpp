/*
 * Provides the two kinds of effect that controllers move, a pooled icon and a carrier for a
 * popup's slot, and the pool for the first. Create reuses or instantiates an icon and initializes
 * it; Destroy releases it, which wipes what the last movement left, and puts it back.
 */
#include "game/ui/rewards/effects/consumable_effects.h"

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphics/image.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "game/core/collections/lists.h"
#include "game/ui/framework/element/ui_element.h"
#include "game/ui/framework/service/ui_context.h"
#include "game/ui/rewards/predefined_effect_element.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

void ConsumableEffect::Initialize(Vector3 worldPosition, float scaleRatio, const Ref<Sprite>& sprite,
                                  const std::string& text) {
  Owner()->SetActive(true);
  Owner()->SetPosition(worldPosition);
  _iconImage->SetSprite(sprite);
  if (_text) _text->SetText(text);
  _iconTransform->SetLocalScale(ScaleAt(scaleRatio));
  // Comes after the sprite is set, because SetAlpha reads it to decide whether anything may show.
  SetAlpha(1);
}

// Without a sprite every alpha becomes 0, for the count too, so a fade cannot bring an empty icon
// into view.
void ConsumableEffect::SetAlpha(float alpha) {
  const float shown = _iconImage->GetSprite() ? alpha : 0;
  _iconImage->SetColor(Color::White().WithAlpha(shown));
  if (_text) _text->SetAlpha(shown);
}

// A piece that was cut short leaves its icon tilted, shrunk or still fading.
void ConsumableEffect::Release() {
  // Ends the fade that FallAndFade ties to this effect.
  Tweens::Kill(Ref<Object>(this));
  Owner()->SetActive(false);
  Owner()->SetLocalScale(Vector3::One());
  Owner()->SetLocalEulerAngles({});
  _iconImage->SetSprite(nullptr);
}

void PredefinedConsumableEffect::Initialize(Vector3 worldPosition, float scaleRatio,
                                            const Ref<IPredefinedEffectElement>& element) {
  Owner()->SetPosition(worldPosition);
  const auto slot = As<IUiElement>(element);
  if (!Alive(slot)) return;
  // Leaving is not awaited: the slot moves under this effect within the same call.
  if (const auto context = slot->GetContext()) context->UnregisterElement(slot, element->Parent(), false).Forget();

  // Leaving the context has hidden the slot, which is to be seen all the way.
  if (const auto group = slot->GetSceneObject()->GetComponent<CanvasGroup>()) group->SetAlpha(1);
  slot->GetSceneObject()->SetParent(Owner());
  slot->GetSceneObject()->SetPosition(worldPosition);
  Owner()->SetLocalScale(ScaleAt(scaleRatio));
  SetAlpha(1);
}

void PredefinedConsumableEffect::SetAlpha(float alpha) { _canvasGroup->SetAlpha(alpha); }

void ConsumableEffectFactory::Initialize(const Ref<SceneObject>& parent) {
  _parentTransform = parent;
  // New icons go through Destroy, so they enter the pool inactive and reset like used ones.
  for (int made = 0; made < _preloadCount; ++made) Destroy(Instantiate(_effectPrefab, parent));
}

Ref<ConsumableEffect> ConsumableEffectFactory::Create(Vector3 worldPosition, float scaleRatio, const Ref<Sprite>& icon,
                                                      const std::string& text) {
  const auto effect = _pool.empty() ? Instantiate(_effectPrefab, _parentTransform.Lock()) : RemoveAndGetLast(_pool);
  effect->Initialize(worldPosition, scaleRatio, icon, text);
  return effect;
}

// Call it once for each Create: a second call would pool the same icon twice, and two flights
// would then share it. A dead icon is dropped instead of pooled.
void ConsumableEffectFactory::Destroy(const Ref<ConsumableEffect>& effect) {
  if (!Alive(effect)) return;
  effect->Release();
  _pool.push_back(effect);
}

REGISTER_STORED(BaseConsumableEffect);
REGISTER_STORED(ConsumableEffect);
REGISTER_STORED(PredefinedConsumableEffect);
REGISTER_STORED(ConsumableEffectFactory);

}  // namespace Tidewell
