#pragma once

#include <string>
#include <vector>

#include "base/math/vector.h"
#include "engine/scene/component.h"
#include "engine/tween/animation_curve.h"

namespace Tidewell {

class CanvasGroup;
class IPredefinedEffectElement;
class Image;
class Sprite;
class TextTarget;

// What a controller drops and flies.
class BaseConsumableEffect : public Component {
public:
  virtual void SetAlpha(float alpha) = 0;

protected:
  // The ratio is the world camera's zoom, from 0 for the closest to 1.
  Vector3 ScaleAt(float scaleRatio) const { return Vector3::One() * _scaleCurve.Evaluate(scaleRatio); }

private:
  AnimationCurve _scaleCurve;

  STORED(BaseConsumableEffect, Component, _scaleCurve);
};

// An icon, maybe with a count. Without a sprite it cannot be seen.
class ConsumableEffect final : public BaseConsumableEffect {
public:
  void Initialize(Vector3 worldPosition, float scaleRatio, const Ref<Sprite>& sprite, const std::string& text);
  void SetAlpha(float alpha) override;
  void Release();

private:
  Ref<SceneObject> _iconTransform;
  Ref<Image> _iconImage;
  Ref<TextTarget> _text;

  STORED(ConsumableEffect, BaseConsumableEffect, _iconTransform, _iconImage, _text);
};

// Takes a slot out of its popup and carries it; the slot is destroyed with it.
class PredefinedConsumableEffect final : public BaseConsumableEffect {
public:
  void Initialize(Vector3 worldPosition, float scaleRatio, const Ref<IPredefinedEffectElement>& element);
  void SetAlpha(float alpha) override;

private:
  Ref<CanvasGroup> _canvasGroup;

  STORED(PredefinedConsumableEffect, BaseConsumableEffect, _canvasGroup);
};

// A pool of icons.
class ConsumableEffectFactory final : public virtual Object {
public:
  // Makes the first icons, under `parent`.
  void Initialize(const Ref<SceneObject>& parent);
  Ref<ConsumableEffect> Create(Vector3 worldPosition, float scaleRatio, const Ref<Sprite>& icon,
                               const std::string& text = {});
  void Destroy(const Ref<ConsumableEffect>& effect);

private:
  Ref<ConsumableEffect> _effectPrefab;
  int _preloadCount = 8;
  Weak<SceneObject> _parentTransform;
  std::vector<Ref<ConsumableEffect>> _pool;

  STORED(ConsumableEffectFactory, Object, _effectPrefab, _preloadCount);
};

}  // namespace Tidewell
