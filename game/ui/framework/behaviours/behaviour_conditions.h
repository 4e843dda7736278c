#pragma once

#include "game/ui/framework/behaviours/ui_element_behaviour.h"

namespace Tidewell {

// A question about the open popups.
class IUIElementBehaviourCondition : public virtual Object {
public:
  // No answer when it cannot tell.
  virtual std::optional<bool> TryCheck(const UIElementTreeContext& context) const = 0;
};

using BehaviourConditions = std::vector<Ref<IUIElementBehaviourCondition>>;

// True unless there are conditions and every one of them says no.
bool CheckConditions(const BehaviourConditions& conditions, const UIElementTreeContext& context);

class BaseUiBehaviourCondition : public IUIElementBehaviourCondition {
public:
  std::optional<bool> TryCheck(const UIElementTreeContext& context) const final {
    return Holds(context) != _invertedResult;
  }

private:
  virtual bool Holds(const UIElementTreeContext& context) const = 0;

  bool _invertedResult = false;

  STORED(BaseUiBehaviourCondition, Object, _invertedResult);
};

}  // namespace Tidewell
