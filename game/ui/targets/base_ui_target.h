#pragma once

#include "engine/scene/component.h"
#include "game/core/lifetime/initializable.h"

namespace Tidewell {

class IUiElement;

// A bindable part of an element's template: a text, a list, a mark. Its behaviour lies in a handler.
class IUiTarget : public virtual IInitializable {
public:
  // Set from just before Initialize until just after Release.
  virtual Ref<IUiElement> Element() const = 0;
  virtual void SetElement(const Ref<IUiElement>& element) = 0;
};

class BaseUiTarget : public Component, public virtual IUiTarget {
public:
  Ref<IUiElement> Element() const final { return _element.Lock(); }
  void SetElement(const Ref<IUiElement>& element) final;
  void Initialize() override {}
  void Release() override {}

private:
  Weak<IUiElement> _element;

  STORED(BaseUiTarget, Component);
};

}  // namespace Tidewell
