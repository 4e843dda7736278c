#pragma once

#include "base/math/color.h"
#include "base/object/object.h"

namespace Tidewell {

class SceneObject;
class Sequence;
class Tween;

// The game's standard feedback animations. Blinks and overlays reach every renderer controller on and below the object.
class TweenUtility {
public:
  // The tint swings between nothing and the colour's alpha, `duration` each way.
  static void DoBlinkStart(const Ref<SceneObject>& object, Color color, float duration);

  // The blink runs on until the tint is back at nothing.
  static void DoBlinkStop(const Ref<SceneObject>& object);

  static void DoOverlayStart(const Ref<SceneObject>& object, Color color, float duration);

  // At once, and a blink too.
  static void DoOverlayStop(const Ref<SceneObject>& object);

  // Each does nothing while the object is in the middle of the same.
  static void DoClickPunch(const Ref<SceneObject>& object, float firstScale, float nextScale, float duration);
  static void DoClickJump(const Ref<SceneObject>& object, float jumpHeight, float duration);

  // Swells and shrinks until it is stopped. After a click punch it waits one `duration` first.
  static void DoPunchStart(const Ref<SceneObject>& object, float nextScale, float duration, bool clickPunch);
  static void DoPunchStop(const Ref<SceneObject>& object);

  static void DoButtonClickPunch(const Ref<SceneObject>& object, float duration = 0.15f, float scaleValue = -0.1f);

  // Endless: the caller kills it.
  static Ref<Sequence> DoPulse(const Ref<SceneObject>& object);
};

// Kills a tween if there is one. What its callbacks throw becomes a warning.
void SafeKill(const Ref<Tween>& tween, bool complete = false);

}  // namespace Tidewell
