#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "game/core/lifetime/initializable.h"

namespace Tidewell {

class BaseInputVisualAppliance;
class IInputVisualAppliance;

// Says which gestures an object on the map takes, and how it answers a tap.
class IInputListener : public virtual Object {
public:
  virtual bool Clickable() const = 0;
  virtual void SetClickable(bool isClickable) = 0;
  // After a grab.
  virtual bool Draggable() const = 0;
  virtual void SetDraggable(bool isDraggable) = 0;
  // At once.
  virtual bool FastDraggable() const = 0;
  virtual void SetFastDraggable(bool isFastDraggable) = 0;
  virtual bool Holdable() const = 0;
  virtual void SetHoldable(bool isHoldable) = 0;
  virtual Ref<SceneObject> GameObject() const = 0;
  // The end of the chain that plays all its appliances; null unless it is initialised.
  virtual Ref<IInputVisualAppliance> VisualAppliance() const = 0;
};

class BaseInputListener : public Component, public virtual IInputListener, public virtual IInitializable {
public:
  bool FastDraggable() const final { return _fastDraggable; }
  void SetFastDraggable(bool isFastDraggable) final { _fastDraggable = isFastDraggable; }
  Ref<IInputVisualAppliance> VisualAppliance() const final { return _visualAppliance; }
  const std::vector<Ref<BaseInputVisualAppliance>>& VisualAppliances() const { return _visualAppliances; }
  // It joins the chain at the next Initialize.
  void AddVisualAppliance(Ref<BaseInputVisualAppliance> appliance) {
    _visualAppliances.push_back(std::move(appliance));
  }

  void Initialize() override;
  void Release() override { _visualAppliance = nullptr; }

private:
  std::vector<Ref<BaseInputVisualAppliance>> _visualAppliances;
  bool _fastDraggable = false;
  Ref<IInputVisualAppliance> _visualAppliance;

  STORED(BaseInputListener, Component, _visualAppliances, _fastDraggable);
};

// The listener on the root of a view.
class InputListener final : public BaseInputListener {
public:
  bool Clickable() const override { return _clickable; }
  void SetClickable(bool isClickable) override { _clickable = isClickable; }
  bool Draggable() const override { return _draggable; }
  void SetDraggable(bool isDraggable) override { _draggable = isDraggable; }
  bool Holdable() const override { return _holdable; }
  void SetHoldable(bool isHoldable) override { _holdable = isHoldable; }
  Ref<SceneObject> GameObject() const override { return Owner(); }

  void Initialize() override;
  void Release() override;

private:
  bool _clickable = true;
  bool _draggable = false;
  bool _holdable = false;

  STORED(InputListener, BaseInputListener, _clickable, _draggable, _holdable);
};

// A part of a view that is tapped, grabbed and held as the whole view, but answers a tap in its own way.
class NestedInputListener final : public BaseInputListener {
public:
  bool Clickable() const override { return _rootInputListener->Clickable(); }
  void SetClickable(bool isClickable) override { _rootInputListener->SetClickable(isClickable); }
  bool Draggable() const override { return _rootInputListener->Draggable(); }
  void SetDraggable(bool isDraggable) override { _rootInputListener->SetDraggable(isDraggable); }
  bool Holdable() const override { return _rootInputListener->Holdable(); }
  void SetHoldable(bool isHoldable) override { _rootInputListener->SetHoldable(isHoldable); }
  Ref<SceneObject> GameObject() const override { return _rootInputListener->GameObject(); }

private:
  Weak<InputListener> _rootInputListener;

  STORED(NestedInputListener, BaseInputListener, _rootInputListener);
};

}  // namespace Tidewell
