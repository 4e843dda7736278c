#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/stored/stored.h"

namespace Tidewell {

class IUIElementVisibilityChecker;
class IUiElementHandler;

// What the popup queue knows when it asks about one popup.
struct UIElementTreeContext {
  Ref<IUiElementHandler> Element;
  Ref<IUiElementHandler> FirstElement;  // The top popup.
  std::vector<Ref<IUiElementHandler>> ActivatedElements;
  Ref<IUIElementVisibilityChecker> VisibilityChecker;
};

// How an element behaves among the others.
class IUiElementBehaviour : public virtual Object {
public:
  virtual const std::string& GroupUid() const = 0;
  // No answer leaves it to the queue, which shows only the top popup.
  virtual std::optional<bool> TryGetVisibility(const UIElementTreeContext& context) const = 0;
  virtual bool ManageVisibilityEvenIfTopElement() const = 0;

  // The handler initialises it; then the element calls Create as it starts to show.
  virtual Task<> Initialize(const Ref<IUiElementHandler>& handler) = 0;
  virtual void Create() = 0;
  virtual void Release() = 0;
};

// A behaviour that has the last word on whether its element is interactable.
class IUiInteractableBehaviour : public virtual Object {
public:
  virtual bool GetInteractable(bool requested) const = 0;
};

class BaseUiElementBehaviour : public virtual IUiElementBehaviour {
public:
  const std::string& GroupUid() const final { return _groupUid; }
  std::optional<bool> TryGetVisibility(const UIElementTreeContext& context) const final;
  bool ManageVisibilityEvenIfTopElement() const override { return false; }

  Task<> Initialize(const Ref<IUiElementHandler>& handler) final;
  void Create() final { OnCreate(); }
  void Release() final;

protected:
  // Not asked while a visibility checker holds the element back.
  virtual std::optional<bool> DecideVisibility(const UIElementTreeContext& context) const = 0;
  virtual Task<> OnInitialize() { return {}; }
  virtual void OnCreate() {}
  virtual void OnRelease() {}

  Ref<IUiElementHandler> ElementHandler() const { return _elementHandler.Lock(); }

private:
  std::string _groupUid;
  Weak<IUiElementHandler> _elementHandler;

  STORED(BaseUiElementBehaviour, Object, _groupUid);
};

}  // namespace Tidewell
