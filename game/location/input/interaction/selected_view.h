/*
 * Describes the current selection as a scene object paired with its location object, so that
 * callers can ask what is selected and where it is.
 */
#pragma once

#include "base/math/vector.h"
#include "base/object/object.h"

namespace Tidewell {

class ILocationObject;
class SceneObject;

// The one thing on the map that is selected.
class ISelectedView : public virtual Object {
public:
  virtual const Ref<ILocationObject>& GetLocationObject() const = 0;
  virtual const Ref<SceneObject>& GameObject() const = 0;
  virtual Vector3 WorldPosition() const = 0;
};

// The pair is set once in the constructor and has no setters, so a new selection needs a new
// instance.
class SelectedLocationObject final : public ISelectedView {
public:
  SelectedLocationObject(Ref<SceneObject> gameObject, Ref<ILocationObject> locationObject)
      : _gameObject(std::move(gameObject)), _locationObject(std::move(locationObject)) {}

  // This getter and the next return references to the fields, which are valid only as long as this
  // view lives.
  const Ref<ILocationObject>& GetLocationObject() const override { return _locationObject; }
  const Ref<SceneObject>& GameObject() const override { return _gameObject; }
  Vector3 WorldPosition() const override;

private:
  Ref<SceneObject> _gameObject;
  Ref<ILocationObject> _locationObject;
};

}  // namespace Tidewell
