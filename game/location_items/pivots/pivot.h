#pragma once

#include <string>

#include "base/events/event.h"
#include "base/math/vector.h"
#include "base/object/enum.h"
#include "engine/scene/component.h"

namespace Tidewell {

enum class PivotType { Center, Top, Bottom, ConsumableEffect, Insect, Pointer };
ENUM_NAMES(PivotType, Center, Top, Bottom, ConsumableEffect, Insect, Pointer);

// A point on the map or in the interface that bubbles, pointers and effects hold on to.
class IPivot : public virtual Object {
public:
  virtual PivotType GetPivotType() const = 0;
  virtual Ref<SceneObject> RootGameObject() const = 0;
  virtual Vector3 WorldPosition() const = 0;
};

// A point of an item's view.
class Pivot final : public Component, public virtual IPivot {
public:
  PivotType GetPivotType() const override { return _pivotType; }
  Ref<SceneObject> RootGameObject() const override { return _rootGameObject.Lock(); }
  void SetRootGameObject(const Ref<SceneObject>& root) { _rootGameObject = root; }
  Vector3 WorldPosition() const override;
  const std::string& PivotId() const { return _pivotId; }

private:
  PivotType _pivotType = PivotType::Center;
  Weak<SceneObject> _rootGameObject;
  std::string _pivotId;

  STORED(Pivot, Component, _pivotType, _rootGameObject, _pivotId);
};

// A point inside an element of the interface.
class ElementPivot final : public Component, public virtual IPivot {
public:
  PivotType GetPivotType() const override { return _pivotType; }
  Ref<SceneObject> RootGameObject() const override { return Owner(); }
  Vector3 WorldPosition() const override;
  bool IgnoredByPointer() const { return _ignoredByPointer; }
  const std::string& Label() const { return _label; }
  void SetLabel(std::string label) { _label = std::move(label); }

  // True when the pivot comes into the scene with its object, false when it goes, as with a bubble that hides while
  // another is open: what points at it goes and comes with it.
  Event<bool> ActiveChanged;

protected:
  void OnEnable() override { ActiveChanged.Invoke(true); }
  void OnDisable() override { ActiveChanged.Invoke(false); }

private:
  PivotType _pivotType = PivotType::Top;
  bool _ignoredByPointer = false;
  std::string _label;

  STORED(ElementPivot, Component, _pivotType, _ignoredByPointer, _label);
};

}  // namespace Tidewell
