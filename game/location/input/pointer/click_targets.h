#pragma once

#include "base/math/vector.h"
#include "base/object/object.h"

namespace Tidewell {

class IInputVisualAppliance;
class IUiElement;
class SceneObject;

// What a click message is about. Its fields hold only while the message is being delivered.
class IClickTarget : public virtual Object {};

class BaseClickTarget : public IClickTarget {
public:
  // Its publisher calls this once the message has been delivered.
  void Dispose() { OnDispose(); }

private:
  virtual void OnDispose() = 0;
};

// An object on the map.
class GameObjectClickTarget final : public BaseClickTarget {
public:
  GameObjectClickTarget() = default;
  GameObjectClickTarget(Vector3 worldPosition, Ref<SceneObject> gameObject, Ref<IInputVisualAppliance> visualAppliance)
      : WorldPosition(worldPosition), GameObject(std::move(gameObject)), VisualAppliance(std::move(visualAppliance)) {}

  Vector3 WorldPosition;
  Ref<SceneObject> GameObject;
  Ref<IInputVisualAppliance> VisualAppliance;
  bool BySelection = false;  // The game chose the object (a lens, a script), not a tap of the player's.

private:
  void OnDispose() override {
    WorldPosition = {};
    GameObject = nullptr;
    VisualAppliance = nullptr;
  }
};

// A target of a shared pool lent for one simulated tap: it goes back cleared when the loan ends, also when the
// delivery throws, so that taps the game makes itself leave nothing behind.
class PooledGameObjectClickTarget {
public:
  PooledGameObjectClickTarget(Vector3 worldPosition, Ref<SceneObject> gameObject,
                              Ref<IInputVisualAppliance> visualAppliance);
  PooledGameObjectClickTarget(const PooledGameObjectClickTarget&) = delete;
  PooledGameObjectClickTarget& operator=(const PooledGameObjectClickTarget&) = delete;
  ~PooledGameObjectClickTarget();

  const Ref<GameObjectClickTarget>& Target() const { return _target; }

private:
  Ref<GameObjectClickTarget> _target;
};

// Bare ground or water.
class WorldClickTarget final : public BaseClickTarget {
public:
  explicit WorldClickTarget(Vector3 worldPosition = {}) : WorldPosition(worldPosition) {}

  Vector3 WorldPosition;

private:
  void OnDispose() override { WorldPosition = {}; }
};

// A component that answers clicks on its own object of the map. A click is handed to the running handlers of the object
// that it names and to no others, so that the thousands of items of a town do not each hear every tap.
class IMapClickHandler : public virtual Object {
public:
  virtual void OnMapClick(bool allowOutsideScreen) = 0;
};

// An element of the interface.
class UiClickTarget final : public BaseClickTarget {
public:
  Ref<IUiElement> Element;

private:
  void OnDispose() override { Element = nullptr; }
};

}  // namespace Tidewell
