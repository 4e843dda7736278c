/*
 * Animates the scale, position and overlay tint of scene objects, and finds running animations
 * again by the id they were given. Tints carry their controller as id, the endless punch its
 * object, and the click effects a text built from the object's id, so one kind can be looked up or
 * ended apart from another. A blink is an overlay raise looped back and forth, for which an engine
 * module remembers the direction, so that a stop can wait for the tint to fade. The pulse gets no
 * id and is handed to the caller instead.
 */
#include "game/core/animation/tween_utility.h"

#include <unordered_map>

#include "base/text/format.h"
#include "engine/loop/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "game/core/log/log.h"
#include "game/core/scene/renderer_controller.h"

namespace Tidewell {
namespace {

// Tweens the alpha alone, from 0 to the colour's own. The setter reads the colour anew at each
// step, so a change of hue meanwhile is kept. The callbacks hold the controller weakly and so do
// not keep it alive themselves. The controller as id is what lets ClearOverlay find the tween.
Ref<Tween> RaiseOverlay(const Ref<IRendererController>& controller, Color color, float duration) {
  controller->SetOverlayColor(color.WithAlpha(0));
  const Weak<IRendererController> tinted = controller;
  const auto get = [tinted] { return tinted->OverlayColor().A; };
  const auto set = [tinted](float alpha) { tinted->SetOverlayColor(tinted->OverlayColor().WithAlpha(alpha)); };
  return Tweens::To<float>(controller, get, set, color.A, duration)->SetId(controller);
}

void ClearOverlay(const Ref<IRendererController>& controller) {
  controller->SetOverlayColor(Color::Clear());
  Tweens::Kill(controller);
}

// The running blinks, at most one for each controller. Their tweens may call it back by `this`: the tween runner drops
// every callback uncalled when the engine stops, before any module dies.
class Blinks final : public EngineModule {
public:
  void StartBlink(const Ref<IRendererController>& controller, Color color, float duration) {
    // The kill must come before the new entry is stored: the old tween's OnKill erases by
    // controller and would otherwise take the new entry with it.
    if (_blinks.contains(controller)) Tweens::Kill(controller);
    _blinks[controller] = {};
    RaiseOverlay(controller, color, duration)
        ->SetEase(Easing::Linear)
        ->SetLoops(Tween::Endless, LoopType::Yoyo)
        ->OnStepComplete([this, controller] { OnStepComplete(controller); })
        ->OnKill([this, controller] { _blinks.erase(controller); });
  }

  void StopBlink(const Ref<IRendererController>& controller) {
    // Only leaves a mark; OnStepComplete does the ending. A controller that is not blinking is
    // passed over.
    if (const auto found = _blinks.find(controller); found != _blinks.end()) found->second.IsStopping = true;
  }

  // No OnKill comes when the engine stops, so the entries, and the references they hold as keys,
  // are dropped here.
  void Stop() override { _blinks.clear(); }

private:
  struct Blink {
    // True while the current step goes up to full alpha; each completed step flips it.
    bool IsRising = true;
    bool IsStopping = false;
  };

  void OnStepComplete(const Ref<IRendererController>& controller) {
    Blink& blink = _blinks.at(controller);
    // After the flip, a rising blink stands at alpha 0. Stopped during its first rise, a blink
    // flips to false at the top and goes on, then flips to true at the bottom and is cleared.
    blink.IsRising = !blink.IsRising;
    if (blink.IsStopping && blink.IsRising) ClearOverlay(controller);
  }

  std::unordered_map<Ref<IRendererController>, Blink> _blinks;
};

std::vector<Ref<IRendererController>> ControllersOf(const Ref<SceneObject>& object) {
  return object->GetComponentsInChildren<IRendererController>();
}

Ref<Sequence> ScaleThrough(const Ref<SceneObject>& object, Vector3 first, Vector3 second, float duration) {
  return New<Sequence>()
      ->Append(Tweens::Scale(object, first, duration / 2))
      ->Append(Tweens::Scale(object, second, duration / 2));
}

}  // namespace

void TweenUtility::DoBlinkStart(const Ref<SceneObject>& object, Color color, float duration) {
  for (const auto& controller : ControllersOf(object)) Engine::Module<Blinks>().StartBlink(controller, color, duration);
}

void TweenUtility::DoBlinkStop(const Ref<SceneObject>& object) {
  for (const auto& controller : ControllersOf(object)) Engine::Module<Blinks>().StopBlink(controller);
}

void TweenUtility::DoOverlayStart(const Ref<SceneObject>& object, Color color, float duration) {
  for (const auto& controller : ControllersOf(object)) RaiseOverlay(controller, color, duration);
}

void TweenUtility::DoOverlayStop(const Ref<SceneObject>& object) {
  for (const auto& controller : ControllersOf(object)) ClearOverlay(controller);
}

void TweenUtility::DoClickPunch(const Ref<SceneObject>& object, float firstScale, float nextScale, float duration) {
  // Both scales are absolute: with 1.2, 1 and 0.2 seconds the object takes 0.1 seconds to reach
  // 1.2 and 0.1 to reach 1, whatever scale it had before.
  const std::string id = Format("{0}_punch", object->Id());
  if (!Tweens::Find(id).empty()) return;
  ScaleThrough(object, Vector3::One() * firstScale, Vector3::One() * nextScale, duration)->SetId(id);
}

void TweenUtility::DoClickJump(const Ref<SceneObject>& object, float jumpHeight, float duration) {
  const std::string id = Format("{0}_jump", object->Id());
  if (!Tweens::Find(id).empty()) return;
  // Read only once no jump is running, since a position taken in mid-air would become the new
  // ground.
  const Vector3 ground = object->Position();
  New<Sequence>()
      ->Append(Tweens::Move(object, ground + Vector3(0, jumpHeight, 0), duration / 2)->SetEase(Easing::OutCubic))
      ->Append(Tweens::Move(object, ground, duration / 2))
      ->SetId(id);
}

void TweenUtility::DoPunchStart(const Ref<SceneObject>& object, float nextScale, float duration, bool clickPunch) {
  // Z keeps the scale it has now, so only X and Y swell.
  Tweens::Scale(object, {nextScale, nextScale, object->LocalScale().Z}, duration)
      ->SetEase(Easing::Linear)
      ->SetLoops(Tween::Endless, LoopType::Yoyo)
      ->SetDelay(clickPunch ? duration : 0)
      ->SetId(object);
}

void TweenUtility::DoPunchStop(const Ref<SceneObject>& object) {
  // The scale becomes one on every axis, not what it was before the punch began.
  object->SetLocalScale(Vector3::One());
  Tweens::Kill(object);
}

void TweenUtility::DoButtonClickPunch(const Ref<SceneObject>& object, float duration, float scaleValue) {
  // A punch that began inside another would return to the pressed size, and quick taps would shrink the button for
  // good.
  const std::string id = Format("{0}_press", object->Id());
  // Completing the old punch puts the object back at its rest scale, so this has to precede the
  // read below. From a rest of 1 and a value of -0.1, the button goes to 0.9 and back to 1.
  Tweens::Kill(id, true);
  const Vector3 rest = object->LocalScale();
  ScaleThrough(object, rest + Vector3::One() * scaleValue, rest, duration)->SetId(id);
}

Ref<Sequence> TweenUtility::DoPulse(const Ref<SceneObject>& object) {
  // Starting from one makes each round begin where it ends: half a second up to 1.1 in X and Y,
  // half a second back.
  object->SetLocalScale(Vector3::One());
  return ScaleThrough(object, {1.1f, 1.1f, 1}, Vector3::One(), 1)->SetLoops(Tween::Endless);
}

void SafeKill(const Ref<Tween>& tween, bool complete) {
  try {
    if (tween) tween->Kill(complete);
  } catch (const std::exception& error) {
    Log::Warning(Format("{} \n in the kill of a tween", error.what()));
  }
}

}  // namespace Tidewell
