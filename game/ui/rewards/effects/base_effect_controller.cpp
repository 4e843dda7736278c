/*
 * Turns the Begin messages of consumables and items into moving icons, and publishes the End
 * message when an icon lands. A message becomes an EffectRequest, which the derived controller
 * accepts or refuses; after its start delay the derived Play picks a movement from here: a drop
 * followed by a flight, a flight alone, or a fall that fades or shrinks. The borrowed effect and
 * its GiveBack travel together through the callbacks of each movement. Release unsubscribes before
 * it clears, so no new request slips in behind the clearing.
 */
#include "game/ui/rewards/effects/base_effect_controller.h"

#include "engine/loop/waits.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/location/camera/camera_container.h"
#include "game/location/camera/camera_utility.h"
#include "game/location/camera/i_camera_controller.h"
#include "game/services/audio/audio_commands.h"
#include "game/services/content/commands/asset_references.h"
#include "game/ui/anchors/anchors_handler.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/rewards/effects/consumable_effects.h"
#include "game/ui/rewards/effects/drop_tweens.h"
#include "game/ui/tweens/quadratic_bezier_curve_tween.h"

namespace Tidewell {

namespace {

// The effect goes back before the end is published, so whoever reacts to the end finds it already
// returned. Both arguments are copied, as the callback runs long after the caller has returned.
Action GiveBackAndEnd(const Action& giveBack, const EffectRequest& request) {
  return [giveBack, request] {
    giveBack();
    request.PublishEnd();
  };
}

// Takes its arguments by value, so that the suspended coroutine owns them once the caller's
// references are gone.
Task<> StartLater(TimeSpan delay, CancellationToken token, Action start) {
  co_await Delay(delay, token);
  start();
}

}  // namespace

// A plain overlay of a consumable, with no element, is looked up as an ordinary item; a consumable
// of another type, or one with an element, uses the consumable lookup.
Ref<BaseAnchorTarget> EffectRequest::FindAnchor() const {
  const auto anchors = Session::Service::Get<IUiService>()->GetHandler<AnchorsHandler>();
  if (!Alive(anchors)) return nullptr;
  const bool asConsumable = IsConsumable && (Element || Type != ConsumableEffectType::Overlay);
  return asConsumable ? anchors->GetAnchor(Cast<ItemConsumableConfig>(Config)) : anchors->GetAnchor(Config);
}

// The deferred flag survives only for a plain overlay: a deferred request that carries an element
// ends with false.
void EffectRequest::PublishEnd() const {
  if (!IsConsumable) return Message::Effect::Item::End::Publish(Config, Count);
  const bool isPlainOverlay = !Element && Type == ConsumableEffectType::Overlay;
  Message::Effect::Consumable::End::Publish(Cast<ItemConsumableConfig>(Config), Count, IsDeferred && isPlainOverlay);
}

void BaseEffectController::Initialize() {
  if (_effectFactory) _effectFactory->Initialize(Owner());
  // Old subscriptions go first, or a second Initialize would play each request twice.
  _subscriptions.Clear();
  _subscriptions +=
      Message::Effect::Consumable::Begin::Subscribe(this, [this](const Message::Effect::Consumable::Begin& begin) {
        OnRequest({begin.Config, begin.Count, begin.WorldPosition, begin.Delay, begin.PredefinedElement,
                   begin.ConsumableEffectType, begin.IsDeferred, true});
      });
  _subscriptions += Message::Effect::Item::Begin::Subscribe(this, [this](const Message::Effect::Item::Begin& begin) {
    // The last two fields keep their false defaults, which sends PublishEnd down the item branch.
    if (begin.ConsumableEffectType == ConsumableEffectType::Overlay)
      OnRequest({begin.Config, begin.Count, begin.WorldPosition, begin.Delay, begin.PredefinedElement,
                 begin.ConsumableEffectType});
  });
}

void BaseEffectController::Release() {
  _subscriptions.Clear();
  Clear();
}

void BaseEffectController::Clear() {
  // The source is renewed as well as cancelled, so requests that come after a Clear can wait on a
  // fresh token.
  _delayRoutines.CancelAndRenew();
  _tweensDisposer.KillAll();
  if (_curveTween) _curveTween->Kill();
  if (_dropTween) _dropTween->Kill();
  if (_dropDownTween) _dropDownTween->Kill();
}

void BaseEffectController::OnRequest(const EffectRequest& request) {
  // Accepts is asked when the message arrives, not after the delay.
  if (Accepts(request)) AfterStartDelay(request.Delay, Bind(this, [this, request] { Play(request); }));
}

void BaseEffectController::AfterStartDelay(EffectDelay delay, Action start) {
  // Without a delay the start runs inside this call, so the icon appears at once instead of going
  // through the coroutine.
  if (delay.StartDelay <= 0) return start();
  StartLater(FromSeconds(delay.StartDelay), _delayRoutines.Token(), std::move(start)).Forget();
}

float BaseEffectController::ZoomRatio() {
  return CameraUtility::GetCameraContainer()->GetCameraController()->OrthographicSizeRatio();
}

BaseEffectController::Borrowed BaseEffectController::BorrowIcon(const Ref<ConsumableEffectFactory>& factory,
                                                                Vector3 position, float scaleRatio,
                                                                const Ref<Sprite>& icon, const std::string& text) {
  const auto effect = factory->Create(position, scaleRatio, icon, text);
  return {effect, [factory, effect] { factory->Destroy(effect); }};
}

void BaseEffectController::DropAndFly(const Borrowed& borrowed, const EffectRequest& request) {
  _dropTween->Play(borrowed.Effect->Owner(), Bind(this, [this, borrowed, request] { FlyFromMap(borrowed, request); }),
                   borrowed.GiveBack);
}

void BaseEffectController::FlyFromMap(const Borrowed& borrowed, const EffectRequest& request) {
  // The anchor is looked up only now, after the drop, because it may have come or gone meanwhile.
  // Without one the icon goes back and no end is published.
  const auto anchor = request.FindAnchor();
  if (!Alive(anchor) || !Alive(borrowed.Effect)) return borrowed.GiveBack();
  // The landing spot is kept as a map point and converted back at each call, so the start of the
  // curve stays on that spot while the camera moves.
  const Vector3 mapPoint = CameraUtility::GetWorldPositionFromUiToWorld(borrowed.Effect->Owner()->Position());
  Fly(
      borrowed, anchor, request.Delay, [request] { request.PublishEnd(); },
      [mapPoint] { return CameraUtility::GetWorldPositionFromWorldToUi(mapPoint); });
}

void BaseEffectController::Fly(const Borrowed& borrowed, const Ref<BaseAnchorTarget>& anchor, EffectDelay delay,
                               Action onArrival, std::function<Vector3()> source) {
  const Ref<SceneObject>& object = borrowed.Effect->Owner();
  if (!source) source = [start = object->Position()] { return start; };
  // The clip is read at take-off, so the arrival needs nothing from the anchor.
  const auto arrive = [giveBack = borrowed.GiveBack, clip = anchor->GetClip(), onArrival] {
    giveBack();
    if (AssetReferenceIsValid(clip)) PlayEffectCommand{clip}.Execute().Forget();
    onArrival();
  };
  // The target is asked for through a function, so a moving anchor is followed. That function does
  // not check the anchor; the last one reports whether it is still alive.
  _curveTween->Play(
      object, source, [anchor] { return anchor->Owner()->Position(); }, arrive, borrowed.GiveBack, delay,
      [anchor] { return Alive(anchor); });
}

void BaseEffectController::FallAndFade(const Borrowed& borrowed, const EffectRequest& request) {
  BaseConsumableEffect* const effect = &*borrowed.Effect;
  const float seenFor = _dropDownTween->Duration();
  // Full alpha for the first 60% of the fall, then a fade that ends with it: a fall of 2 s waits
  // 1.2 s and fades for 0.8 s. The tween belongs to the effect, so ConsumableEffect::Release can
  // end it.
  Tweens::To<float>(
      borrowed.Effect, [] { return 1.0f; }, [effect](float alpha) { effect->SetAlpha(alpha); }, 0, 0.4f * seenFor)
      ->SetDelay(0.6f * seenFor);
  _dropDownTween->Play(effect->Owner(), GiveBackAndEnd(borrowed.GiveBack, request), borrowed.GiveBack);
}

void BaseEffectController::FallAndShrink(const Borrowed& borrowed, const EffectRequest& request) {
  const Ref<SceneObject>& object = borrowed.Effect->Owner();
  // With the default fields the icon starts 10 units above the spot at full size, and reaches it
  // after 1 s at half size.
  object->SetPosition(request.WorldPosition + Vector3{0, _startOffset, 0});
  object->SetLocalScale(Vector3::One());
  const auto fall = New<Sequence>()
                        ->Append(Tweens::Move(object, request.WorldPosition, _duration))
                        ->Join(Tweens::Scale(object, _scale, _duration));
  // Registered with the disposer, so that Clear can kill it along with the other tweens.
  WatchTween(this, _tweensDisposer, fall, GiveBackAndEnd(borrowed.GiveBack, request), borrowed.GiveBack);
}

REGISTER_STORED(BaseEffectController);

}  // namespace Tidewell
