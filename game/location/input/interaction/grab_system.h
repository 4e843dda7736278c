#pragma once

#include <vector>

#include "base/math/vector.h"
#include "engine/scene/component.h"
#include "game/core/lifetime/initializable.h"

namespace Tidewell {

class Sprite;
class SpriteRenderer;

// The arrow that fills while an item is being lifted.
class GrabProgressBar final : public Component {
public:
  void SetVisible(bool isVisible);
  void SetWorldPosition(Vector3 position);
  void SetProgress(float progress);

private:
  std::vector<Ref<Sprite>> _progressSprites;  // From empty to full.
  Ref<SpriteRenderer> _progressSpriteRenderer;

  STORED(GrabProgressBar, Component, _progressSprites, _progressSpriteRenderer);
};

class IGrabSystem : public virtual IInitializable {
public:
  virtual const Ref<SceneObject>& GameObject() const = 0;
};

// Shows the progress of a grab where the press is.
class GrabSystem final : public Component, public IGrabSystem {
public:
  const Ref<SceneObject>& GameObject() const override { return Owner(); }
  void Initialize() override { SetEnabled(true); }
  void Release() override { SetEnabled(false); }

private:
  void OnAwake() override;
  void OnEnable() override;

  Ref<GrabProgressBar> _grabProgressBar;

  STORED(GrabSystem, Component, _grabProgressBar);
};

}  // namespace Tidewell
