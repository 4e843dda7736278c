#pragma once

#include "base/stored/stored.h"

namespace Tidewell {

class InputAnimationContainer;

// How an object on the map answers a tap.
class IInputVisualAppliance : public virtual Object {
public:
  // Whether selecting the selected object again leaves the effect alone.
  virtual bool CanPlayOnceOnly(const Ref<InputAnimationContainer>& container) = 0;
  virtual void PlayAnimation(const Ref<InputAnimationContainer>& container) = 0;
  virtual void StopAnimation() = 0;
};

// No answer at all; every chain of appliances starts from it.
class EmptyAppliance final : public IInputVisualAppliance {
public:
  static const Ref<IInputVisualAppliance>& Default();

  bool CanPlayOnceOnly(const Ref<InputAnimationContainer>&) override { return true; }
  void PlayAnimation(const Ref<InputAnimationContainer>&) override {}
  void StopAnimation() override {}
};

// A link in a listener's chain: it plays and stops its parent first. Failures are logged and go no further.
class BaseInputVisualAppliance : public IInputVisualAppliance {
public:
  const Ref<IInputVisualAppliance>& ParentVisualAppliance() const { return _parent; }
  void SetParentVisualAppliance(Ref<IInputVisualAppliance> parent) { _parent = std::move(parent); }

  bool CanPlayOnceOnly(const Ref<InputAnimationContainer>& container) final;
  void PlayAnimation(const Ref<InputAnimationContainer>& container) final;
  void StopAnimation() final;

protected:
  virtual bool PlaysOnce(const InputAnimationContainer& container) const = 0;
  virtual void OnAnimationPlaying(InputAnimationContainer& container) = 0;
  virtual void OnAnimationStopped(InputAnimationContainer&) {}

private:
  Ref<IInputVisualAppliance> _parent;
  Weak<InputAnimationContainer> _animationContainer;

  STORED(BaseInputVisualAppliance, Object);
};

}  // namespace Tidewell
