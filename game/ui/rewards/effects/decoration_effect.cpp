/*
 * Flies a copy of a decoration's picture, with its count, to the shop anchor. The controller
 * answers a Decoration message by choosing how the start point is found, taking an effect from the
 * factory, and starting the fade and then the curve. The pool keeps only the effect objects:
 * Initialize copies the picture for each flight, and Release destroys that copy. A picture from
 * the map is first converted to the interface's layer, place and size.
 */
#include "game/ui/rewards/effects/decoration_effect.h"

#include <bit>
#include <functional>
#include <optional>

#include "engine/animation/skeleton_renderer.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/graphics/graphic.h"
#include "engine/render/camera.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "engine/world/sprite_renderer.h"
#include "game/core/animation/skeletal_animation_utility.h"
#include "game/core/session/session.h"
#include "game/location/camera/camera_container.h"
#include "game/location/camera/camera_utility.h"
#include "game/location/camera/i_camera_controller.h"
#include "game/ui/anchors/anchors_handler.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/rewards/effect_messages.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tweens/quadratic_bezier_curve_tween.h"

namespace Tidewell {

namespace {

// Goes through the whole tree, so that no part of the copy stays on a layer that the interface's
// camera skips.
void SetLayerBelow(SceneObject& object, int layer) {
  object.SetLayer(layer);
  for (const Ref<SceneObject>& child : object.Children()) SetLayerBelow(*child, layer);
}

// The one that the interface's camera draws.
int InterfaceLayer() {
  const auto camera = CameraUtility::UiCamera();
  // Picks the lowest layer in the mask: a mask of 32 has only bit 5 set and gives 5. An empty mask
  // is excluded because countr_zero would return the bit width, which is no layer; it gives 0
  // instead.
  return camera && camera->CullingMask() != 0 ? std::countr_zero(camera->CullingMask()) : 0;
}

// A picture that no canvas draws stands on the map.
bool IsOnTheMap(const SceneObject& picture) { return !picture.GetComponentInParent<Canvas>(Inactive::Include); }

}  // namespace

void DecorationEffect::Initialize(Vector3 position, float scaleRatio, const Ref<SceneObject>& preview) {
  if (!Alive(preview)) return;
  Owner()->SetActive(true);
  // The effect is placed before the copy is made, because the copy keeps its world pose under it
  // and a later move would drag it along.
  Owner()->SetPosition(position);
  _preview = preview->Instantiate(Owner(), KeepWorldPose::Yes);
  if (IsOnTheMap(*preview)) BringIntoInterface(*preview);

  // These lists must be filled before PlaceCount and SetAlpha, which loop over them.
  _skeletonRenderers = _preview->GetComponentsInChildren<AnimatorSkeleton>(Inactive::Include);
  _spriteRenderers = _preview->GetComponentsInChildren<SpriteRenderer>(Inactive::Include);
  _graphics = _preview->GetComponentsInChildren<Graphic>(Inactive::Include);
  CopySkeletonSettings(preview, _preview);

  const float scale = _scaleCurve.Evaluate(scaleRatio);
  // Multiplies the scale the copy already has, so it must follow BringIntoInterface, which
  // overwrites that scale. PlaceCount comes later still, as it measures the scaled copy.
  _preview->SetLocalScale(_preview->LocalScale() * scale);
  if (_countTransform) _countTransform->SetLocalScale(Vector3::One() * scale);
  PlaceCount();
  SetAlpha(1);
}

// The interface's camera draws only its own layer, and its units are not the map's: the copy is given the layer, and
// the place and size on the screen that the picture has on the map.
void DecorationEffect::BringIntoInterface(const SceneObject& preview) {
  const Vector3 mapPoint = preview.Position();
  const Vector3 screenPoint = CameraUtility::GetWorldPositionFromWorldToUi(mapPoint);
  // How long one map unit is in the interface, measured by converting two points one unit apart.
  // If they land at (3, 2) and (3.5, 2), the unit is 0.5, and a picture of world scale 2 gets
  // world scale 1.
  const float unit =
      (CameraUtility::GetWorldPositionFromWorldToUi(mapPoint + Vector3{1, 0, 0}) - screenPoint).XY().Length();
  const Vector3 parentScale = Owner()->LossyScale();
  const Vector3 scale = preview.LossyScale() * unit;
  // Dividing by the parent's world scale gives the local scale: under a parent of 0.5, a wanted 1
  // becomes 2. No component of the parent's scale may be zero.
  _preview->SetLocalScale({scale.X / parentScale.X, scale.Y / parentScale.Y, scale.Z / parentScale.Z});
  _preview->SetPosition({screenPoint.XY(), Owner()->Position().Z});
  SetLayerBelow(*_preview, InterfaceLayer());
}

// At the lower right of what the copy shows.
void DecorationEffect::PlaceCount() {
  if (!_countTransform) return;
  // Empty until the first rectangle, so that the union does not stretch to a default one at the
  // origin. Rectangles of X 0 to 2, Y 0 to 1 and X 1 to 3, Y -1 to 1 give the corner (3, -1). If
  // nothing shows, the count sits at the effect's origin.
  std::optional<Rect> shown;
  const auto add = [&shown](Rect rect) { shown = shown ? shown->Union(rect) : rect; };
  for (const Ref<SpriteRenderer>& sprite : _spriteRenderers)
    if (sprite->GetSprite()) add(sprite->Bounds());
  for (const Ref<AnimatorSkeleton>& skeleton : _skeletonRenderers) add(skeleton->Bounds());
  for (const Ref<Graphic>& graphic : _graphics)
    if (const auto rect = graphic->Owner()->GetRect()) add(rect->WorldRect());
  const Vector3 corner = shown ? Owner()->InverseTransformPoint({shown->Max().X, shown->Min().Y, 0}) : Vector3{};
  _countTransform->SetLocalPosition({corner.X, corner.Y, 0});
}

void DecorationEffect::SetAlpha(float alpha) {
  if (_countText) _countText->SetAlpha(alpha);
  // The namespace is needed, because the member SetAlpha hides the free function of that name.
  for (const Ref<AnimatorSkeleton>& skeleton : _skeletonRenderers) Tidewell::SetAlpha(skeleton, alpha);
  for (const Ref<SpriteRenderer>& sprite : _spriteRenderers) sprite->SetColor(sprite->GetColor().WithAlpha(alpha));
  for (const Ref<Graphic>& graphic : _graphics) graphic->SetColor(graphic->GetColor().WithAlpha(alpha));
}

void DecorationEffect::SetCount(int count) {
  if (_countText) _countText->SetText(std::to_string(count));
}

// A fade that is still running would dim the next flight of this effect: it ends here.
void DecorationEffect::Release() {
  Tweens::Kill(Ref<Object>(this));
  _skeletonRenderers.clear();
  _spriteRenderers.clear();
  _graphics.clear();
  Owner()->SetActive(false);
  // The field is emptied before the copy is destroyed, so a repeated Release, or one of an effect
  // that never had a picture, finds nothing to destroy.
  if (const auto copy = std::exchange(_preview, nullptr); Alive(copy)) copy->Destroy();
}

// A new effect is initialized by make and a reused one by OnPop, so both leave Create in the same
// state. The two hooks also keep _pooled in step with the pool.
DecorationEffectFactory::DecorationEffectFactory() {
  using Made = Ref<DecorationEffect>;
  const auto make = [this](const DecorationEffectModel& model) {
    const Made effect = Instantiate(_effectPrefab, _parentTransform.Lock(), KeepWorldPose::No);
    effect->Owner()->SetName(_effectPrefab->Owner()->Name());
    // Hidden first, because Initialize returns before activating the effect when there is no
    // picture, as during the preload.
    effect->Owner()->SetActive(false);
    effect->Initialize(model.WorldPosition, model.ScaleRatio, model.PreviewPrefab);
    return effect;
  };
  const auto destroy = [](const Made& effect) {
    if (!Alive(effect)) return;
    effect->Release();
    effect->Owner()->Destroy();
  };
  _effectFactory = New<SmartFactory<Made, DecorationEffectModel>>(
      New<DelegateFactory<Made, DecorationEffectModel>>(make, destroy), New<SimplePool<Made>>());
  _effectFactory->OnPop = [this](const Made& effect, const DecorationEffectModel& model) {
    --_pooled;
    effect->Initialize(model.WorldPosition, model.ScaleRatio, model.PreviewPrefab);
  };
  _effectFactory->OnPush = [this](const Made& effect) {
    ++_pooled;
    effect->Release();
  };
}

void DecorationEffectFactory::Initialize() {
  std::vector<Ref<DecorationEffect>> made;
  // All are made before any goes back. Returning each at once would let the next Create take the
  // same one again, and a preload of 8 would leave one in the pool.
  for (int count = 0; count < _preloadCount; ++count) made.push_back(Create({}));
  for (const Ref<DecorationEffect>& effect : made) Destroy(effect);
}

Ref<DecorationEffect> DecorationEffectFactory::Create(const DecorationEffectModel& model) {
  return _effectFactory->Create(model);
}

void DecorationEffectFactory::Destroy(const Ref<DecorationEffect>& effect) {
  if (Alive(effect)) _effectFactory->Destroy(effect);
}

void DecorationEffectController::Initialize() {
  if (_effectFactory) _effectFactory->Initialize();
  // Subscribes only once, so a repeated Initialize does not make a decoration fly twice.
  if (_subscriptions.IsEmpty())
    _subscriptions += Message::Effect::Decoration::Subscribe(this, &DecorationEffectController::OnDecoration);
}

void DecorationEffectController::Release() {
  Clear();
  _subscriptions.Clear();
}

void DecorationEffectController::Clear() {
  if (_curveTween) _curveTween->Kill();
}

// The flight runs in the interface, over the screen: a picture of the map starts from its spot, looked up again as
// the camera moves, one of the interface from its own place.
void DecorationEffectController::OnDecoration(const Message::Effect::Decoration& decoration) {
  if (!_effectFactory || !_curveTween) return;
  const auto cameras = CameraUtility::GetCameraContainer();
  if (!Alive(cameras) || !cameras->GetCameraController()) return;
  const Ref<ICameraController> worldCamera = cameras->GetCameraController();
  const Weak<Camera> uiCamera = cameras->UiCamera();

  const Ref<SceneObject>& picture = decoration.PreviewObject;
  std::function<Vector3()> source;
  if (Alive(picture) && !IsOnTheMap(*picture)) {
    source = [from = picture->Position()] { return from; };
  } else {
    // A picture that is already gone also comes here, and starts from the message's position.
    source = [mapPoint = decoration.WorldPosition] { return CameraUtility::GetWorldPositionFromWorldToUi(mapPoint); };
  }
  const Ref<DecorationEffect> effect =
      _effectFactory->Create({source(), worldCamera->OrthographicSizeRatio(), picture});
  // Holds the factory as well as the effect, so the pool lives until the last flight has come
  // back. It serves both for arriving and for being cut short, as no end is announced here.
  const auto giveBack = [factory = _effectFactory, effect] { factory->Destroy(effect); };

  // The fade is started first, so that a flight which cannot even begin ends it too.
  DecorationEffect* const faded = effect.Get();
  const float duration = _curveTween->Duration();
  // For a flight of 1 s the picture stays full for 0.6 s and fades over the last 0.4 s. Release
  // kills this tween, which is why a plain pointer to the effect is enough.
  Tweens::To<float>(
      effect, [] { return 1.0f; }, [faded](float alpha) { faded->SetAlpha(alpha); }, 0, 0.4f * duration)
      ->SetDelay(0.6f * duration);
  effect->SetCount(decoration.Count);

  const auto anchors = Session::Service::Get<IUiService>()->GetHandler<AnchorsHandler>();
  // Held weakly, since the shop's anchor may disappear during the flight.
  const Weak<BaseAnchorTarget> anchor = Alive(anchors) ? anchors->FindOfType(AnchorType::Shop) : nullptr;
  _curveTween->Play(
      effect->Owner(), std::move(source),
      [anchor, effect] {
        const auto target = anchor.Lock();
        // Without an anchor the target is the effect's own position.
        return target ? target->Owner()->Position() : effect->Owner()->Position();
      },
      giveBack, giveBack, {},
      [anchor, worldCamera = Weak<ICameraController>(worldCamera), uiCamera] {
        // The cameras count too, because a start point on the map is converted again during the
        // flight.
        return Alive(anchor.Lock()) && worldCamera.Lock() && Alive(uiCamera.Lock());
      });
}

REGISTER_STORED(DecorationEffect);
REGISTER_STORED(DecorationEffectFactory);
REGISTER_STORED(DecorationEffectController);

}  // namespace Tidewell
