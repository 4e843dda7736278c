#pragma once

#include <vector>

#include "base/math/vector.h"
#include "engine/scene/component.h"
#include "engine/tween/animation_curve.h"
#include "game/core/lifetime/clearable.h"
#include "game/core/lifetime/initializable.h"
#include "game/core/pools/factories.h"

namespace Tidewell {

class AnimatorSkeleton;
class Graphic;
class QuadraticBezierCurveTween;
class SpriteRenderer;
class TextTarget;

namespace Message::Effect {
struct Decoration;
}

// One flight of a decoration's picture to the shop: a copy of the picture, with a count at its lower right. The
// effect stands in the interface; a picture of the map is copied at the size and place that it has on the screen, and
// drawn by the interface's camera from then on.
class DecorationEffect final : public Component {
public:
  // Does nothing without a live picture, and the effect then stays hidden.
  void Initialize(Vector3 position, float scaleRatio, const Ref<SceneObject>& preview);
  void SetAlpha(float alpha);
  void SetCount(int count);
  // Back to the pool: the copy goes.
  void Release();

  const Ref<SceneObject>& Preview() const { return _preview; }

private:
  // A copy of a map picture takes the interface's layer, size and place.
  void BringIntoInterface(const SceneObject& preview);
  void PlaceCount();

  Ref<SceneObject> _preview;
  std::vector<Ref<AnimatorSkeleton>> _skeletonRenderers;
  std::vector<Ref<SpriteRenderer>> _spriteRenderers;
  std::vector<Ref<Graphic>> _graphics;  // A picture of the interface, such as a popup's.
  Ref<TextTarget> _countText;
  Ref<SceneObject> _countTransform;
  AnimationCurve _scaleCurve;  // By the world camera's zoom, from 0 for the closest to 1.

  STORED(DecorationEffect, Component, _countText, _countTransform, _scaleCurve);
};

struct DecorationEffectModel {
  Vector3 WorldPosition;
  float ScaleRatio = 0;
  Ref<SceneObject> PreviewPrefab;
};

// Makes the flights, and keeps every one that has landed for the next: after the first few, a flight makes only the
// copy of its picture.
class DecorationEffectFactory final : public IFactory<Ref<DecorationEffect>, DecorationEffectModel> {
public:
  DecorationEffectFactory();

  // Fills the pool.
  void Initialize();
  Ref<DecorationEffect> Create(const DecorationEffectModel& model) override;
  void Destroy(const Ref<DecorationEffect>& effect) override;

  // How many wait in the pool.
  size_t PooledCount() const { return _pooled; }

private:
  Ref<DecorationEffect> _effectPrefab;
  Weak<SceneObject> _parentTransform;
  int _preloadCount = 8;
  Ref<SmartFactory<Ref<DecorationEffect>, DecorationEffectModel>> _effectFactory;
  size_t _pooled = 0;

  STORED(DecorationEffectFactory, Object, _effectPrefab, _parentTransform, _preloadCount);
};

// A decoration put into storage, or claimed from a popup: its picture flies from where it stood to the shop button,
// with its count, and fades out over the last part of the way.
class DecorationEffectController final : public Component, public virtual IInitializable, public IClearable {
public:
  void Initialize() override;
  void Release() override;
  void Clear() override;

  const Ref<DecorationEffectFactory>& EffectFactory() const { return _effectFactory; }

private:
  void OnDecoration(const Message::Effect::Decoration& decoration);

  Ref<DecorationEffectFactory> _effectFactory;
  Ref<QuadraticBezierCurveTween> _curveTween;
  Subscriptions _subscriptions;

  STORED(DecorationEffectController, Component, _effectFactory, _curveTween);
};

}  // namespace Tidewell
