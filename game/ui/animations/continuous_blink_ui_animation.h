#pragma once

#include "engine/scene/component.h"
#include "engine/tween/easing.h"
#include "game/ui/animations/ui_animation.h"

namespace Tidewell {

class CanvasGroup;
class Tween;

// Fades its object to `_blinkTo` and back without end, resting at each turn. No element drives it.
class ContinuousBlinkUIAnimation final : public Component, public virtual IUIAnimation {
public:
  Ref<SceneObject> GetSceneObject() const override { return nullptr; }
  bool IsControllable() const override { return false; }
  // Lasts until the blinking is stopped.
  Task<> Show(bool force = false) override;
  Task<> Hide(bool force = false) override;

private:
  void OnValidate() override;
  void OnEnable() override;
  void OnDestroy() override { Clear(); }
  void Clear();

  Ref<CanvasGroup> _canvasGroup;
  float _blinkTo = 0;
  float _duration = 1;
  float _interval = 0.25f;
  Easing _ease = Easing::InOutSine;
  bool _autoPlayOnEnable = false;
  Ref<Tween> _sequenceTween;

  STORED(ContinuousBlinkUIAnimation, Component, _canvasGroup, _blinkTo, _duration, _interval, _ease, _autoPlayOnEnable);
};

}  // namespace Tidewell
