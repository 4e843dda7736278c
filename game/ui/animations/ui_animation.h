#pragma once

#include <vector>

#include "base/async/task.h"
#include "base/object/object.h"

namespace Tidewell {

class SceneObject;

// Plays when its element shows or hides. A forced play jumps to the end; a play that is interrupted succeeds.
class IUIAnimation : public virtual Object {
public:
  virtual Ref<SceneObject> GetSceneObject() const = 0;
  // Whether the element plays it by itself.
  virtual bool IsControllable() const = 0;
  virtual Task<> Show(bool force = false) = 0;
  virtual Task<> Hide(bool force = false) = 0;
};

// An animation that a list can stagger. Delays are seconds.
class IHasDelayUiAnimation : public virtual Object {
public:
  virtual void SetShowDelay(float delay) = 0;
  virtual void SetHideDelay(float delay) = 0;
};

// An animation that sets its object's alpha.
class IVisibilityAnimation : public virtual IUIAnimation {
public:
  virtual bool ShowEnabled() const = 0;
  virtual bool HideEnabled() const = 0;
  // The alpha of the shown object.
  virtual void ChangeTargetAlpha(float alpha) = 0;
};

// Plays a list of animations together, starting with the last.
struct UiAnimationExtensions {
  static Task<> Show(std::vector<Ref<IUIAnimation>> animations, bool force = false);
  static Task<> Hide(std::vector<Ref<IUIAnimation>> animations, bool force = false);
};

}  // namespace Tidewell
