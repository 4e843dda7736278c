#pragma once

#include <optional>
#include <string>

#include "base/async/cancellation.h"
#include "base/events/event.h"
#include "base/stored/stored.h"
#include "engine/loop/loop.h"

namespace Tidewell {

class RectTransform;
class SceneObject;

// A piece of behaviour on a scene object. A failure in one of its hooks is reported, and the scene carries on.
// Fields that point up or across the tree are `Weak` wherever they would close a circle.
class Component : public virtual Object {
public:
  // Still answers after the component has been destroyed.
  const Ref<SceneObject>& Owner() const { return _owner; }

  // The owner's rectangle; null for an object of the world.
  Ref<RectTransform> GetRect() const;

  bool IsAlive() const final { return !_isDestroyed; }
  bool IsCopiedWithOwner() const final { return false; }

  bool IsEnabled() const { return _enabled; }
  void SetEnabled(bool isEnabled);

  // Switched off from outside for a while, as what shows and hides a whole picture holds its renderers, animations
  // and colliders off while the picture is out of sight or faded out. It runs only when enabled and not held off; its
  // own flag stays what its owner last set, also while it is held off, so that it comes back as its owner left it.
  bool IsHeldOff() const { return _isHeldOff; }
  void SetHeldOff(bool isHeldOff);

  // True from OnEnable to OnDisable: enabled, not held off, and on an object that is active.
  bool IsActiveAndEnabled() const { return _isRunning; }

  // Removes this component alone, at the end of the frame. Owner()->Destroy() removes the object.
  void Destroy();

  // Cancelled when the component is destroyed.
  CancellationToken Lifetime();

  // Calls a method that a template or an animation names; false when the class has none of that name.
  bool CallMethod(std::string_view name);

protected:
  // Once on the template, when all of it has been loaded: the place to wire stored fields to siblings.
  virtual void OnValidate() {}

  // Once, when the object is first active in the scene; inside Instantiate when it is from the start.
  virtual void OnAwake() {}
  virtual void OnEnable() {}

  // Once, before the first Frame stage in which the component is enabled.
  virtual void OnStart() {}
  virtual void OnDisable() {}

  // Once, and only after OnAwake has run.
  virtual void OnDestroy() {}

  // The object, or one above it, got a new parent.
  virtual void OnParentChanged() {}

  // A child was added, removed, moved among its siblings, or switched on or off.
  virtual void OnChildrenChanged() {}

  // The size of the object's rectangle may have changed.
  virtual void OnRectChanged() {}

  // What it shows changed, as a label's text: the watchers of its object hear of it (SceneObject::Watch).
  void NoteChange() const;

  // Per-frame work, called for in OnEnable: `WhileEnabled(Loop::On(Stage::Frame).Subscribe(this, &Bar::Update));`
  // The subscription ends when the component is disabled.
  void WhileEnabled(Subscription subscription) { _whileEnabled += std::move(subscription); }

  // The same until the component is destroyed.
  void WhileAlive(Subscription subscription) { _whileAlive += std::move(subscription); }

private:
  friend class SceneObject;
  friend class SceneState;
  friend class TemplateBuilder;

  void Refresh();
  void Start();
  void Finish();

  Ref<SceneObject> _owner;
  Subscriptions _whileEnabled;
  Subscriptions _whileAlive;
  std::optional<CancellationSource> _lifetime;
  bool _enabled = true;
  bool _isHeldOff = false;
  bool _isAwake = false;
  bool _isRunning = false;
  bool _isStarted = false;
  bool _isFinishing = false;
  bool _isDestroyed = false;

  STORED(Component, Object, _enabled);
};

}  // namespace Tidewell
