#pragma once

#include <unordered_map>
#include <vector>

#include "base/events/subscription.h"
#include "game/ui/targets/base_ui_target.h"
#include "game/ui/targets/ordered_targets.h"

namespace Tidewell {

// Is offered every target of every element. The handlers stand together on the template "UiContextHandlers".
class IUiHandler : public virtual IInitializable {
public:
  // False for a target of a type that is not this handler's. The answer hangs on the target's type alone: the context
  // remembers it for that type.
  virtual bool TryAddTarget(const Ref<IUiTarget>& target) = 0;
  virtual bool TryRemoveTarget(const Ref<IUiTarget>& target) = 0;
};

// All of BaseUiHandler that does not depend on the type of its targets.
class UiHandlerCore : public Component, public virtual IUiHandler {
public:
  void Initialize() final { OnInitialize(); }
  void Release() final;

protected:
  virtual void OnInitialize() {}
  virtual void OnRelease() {}

  // Keeps a subscription until the target is removed.
  void WhileHeld(const Ref<Object>& target, Subscription subscription);
  // Cancelled when the target is removed.
  CancellationToken TokenOf(const Ref<Object>& target) const;

  void Hold(const Ref<Object>& target);
  void LetGo(const Ref<Object>& target);

private:
  struct Binding {
    CancellationSource Cancellation;
    Subscriptions Held;
  };

  std::unordered_map<Ref<Object>, Binding> _bindings;

  STORED(UiHandlerCore, Component);
};

// Binds the targets of type T. An override of AddTarget or RemoveTarget calls the base's.
template <class T>
class BaseUiHandler : public UiHandlerCore {
public:
  bool TryAddTarget(const Ref<IUiTarget>& target) final {
    const Ref<T> typed = As<T>(target);
    if (typed) AddTarget(typed);
    return typed != nullptr;
  }

  bool TryRemoveTarget(const Ref<IUiTarget>& target) final {
    const Ref<T> typed = As<T>(target);
    if (typed) RemoveTarget(typed);
    return typed != nullptr;
  }

  virtual void AddTarget(const Ref<T>& target) {
    _targets.Add(target);
    Hold(target);
  }

  virtual void RemoveTarget(const Ref<T>& target) {
    _targets.Remove(target);
    LetGo(target);
  }

protected:
  // In the order they came. Copy it before a loop that may show or hide elements.
  const std::vector<Ref<T>>& Targets() const { return _targets.Items(); }

private:
  OrderedTargets<T> _targets;
};

}  // namespace Tidewell
