#pragma once

#include <vector>

#include "base/async/task.h"
#include "base/object/object.h"

namespace Tidewell {

class IUiElement;
class IUiHandler;

// Binds live elements to the rest of the interface: it registers the elements nested in them, offers their targets to
// the handlers, and runs their show and hide sequences.
class IUiContext : public virtual Object {
public:
  // A handler only sees the targets of elements that are registered after it.
  virtual void AddHandler(const Ref<IUiHandler>& handler) = 0;
  virtual void RemoveHandler(const Ref<IUiHandler>& handler) = 0;

  template <class T>
  Ref<T> GetHandler() const {
    return As<T>(FindHandler(&Is<T, Object>));
  }

  // A parent's model updates reach the child as well.
  virtual Task<> RegisterElement(Ref<IUiElement> element, bool isVisible, Ref<IUiElement> parentElement = nullptr) = 0;
  // An item of a list that its parent keeps: shown, hidden and let go with the parent as a child is, but its model is
  // the record of its own entry, and the parent's model updates do not reach it. Whoever keeps the list updates the
  // item's model when its entry changes, so that an update of a long list costs what changed in it and not all it
  // holds.
  virtual Task<> RegisterItem(Ref<IUiElement> element, Ref<IUiElement> parentElement) = 0;
  // Failures are logged, and never reach the caller.
  virtual Task<> UnregisterElement(Ref<IUiElement> element, Ref<IUiElement> parentElement, bool immediate) = 0;

private:
  virtual Ref<Object> FindHandler(bool (*isWanted)(const Ref<Object>&)) const = 0;
};

}  // namespace Tidewell
