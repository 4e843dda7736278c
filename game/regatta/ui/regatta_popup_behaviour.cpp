#include "game/ui/framework/behaviours/behaviour_conditions.h"
#include "game/ui/framework/behaviours/popup_behaviour.h"

namespace Tidewell {

// How the regatta's popups stand among the others: with `_neverHide` they decide for themselves, by their conditions
// (turned round by `_invertedResult`) or always shown; without it the queue decides.
class RegattaPopupBehaviour final : public BasePopupBehaviour, public IUiInteractableBehaviour {
public:
  bool GetInteractable(bool) const override { return true; }

protected:
  std::optional<bool> DecideVisibility(const UIElementTreeContext& context) const override {
    if (!_neverHide) return std::nullopt;
    return _conditions.empty() ? true : CheckConditions(context);
  }

private:
  bool CheckConditions(const UIElementTreeContext& context) const {
    for (const auto& condition : _conditions) {
      if (!condition) continue;
      const std::optional<bool> result = condition->TryCheck(context);
      if (result && !*result) return _invertedResult;
    }
    return !_invertedResult;
  }

  bool _neverHide = false;
  bool _invertedResult = false;
  BehaviourConditions _conditions;

  STORED(RegattaPopupBehaviour, BasePopupBehaviour, _neverHide, _invertedResult, _conditions);
};

REGISTER_STORED(RegattaPopupBehaviour);

}  // namespace Tidewell
