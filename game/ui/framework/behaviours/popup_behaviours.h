#pragma once

#include "game/ui/framework/behaviours/behaviour_conditions.h"
#include "game/ui/framework/behaviours/popup_behaviour.h"

namespace Tidewell {

// The usual popup: visible only on top or, with `_neverHide`, also under others while its conditions pass.
class SimplePopupBehaviour : public BasePopupBehaviour {
protected:
  std::optional<bool> DecideVisibility(const UIElementTreeContext& context) const override;
  virtual bool ConditionsPass(const UIElementTreeContext& context) const;

private:
  bool _neverHide = false;
  bool _invertedResult = false;
  BehaviourConditions _conditions;

  STORED(SimplePopupBehaviour, BasePopupBehaviour, _neverHide, _invertedResult, _conditions);
};

// Visible, under others too, while its conditions pass.
class ConditionalShowPopupBehaviour final : public BasePopupBehaviour {
  std::optional<bool> DecideVisibility(const UIElementTreeContext& context) const override {
    return CheckConditions(_conditions, context);
  }

  BehaviourConditions _conditions;

  STORED(ConditionalShowPopupBehaviour, BasePopupBehaviour, _conditions);
};

// A simple popup that can take the place of another and bring it back afterwards.
class NotificationPopupBehaviour final : public SimplePopupBehaviour {
public:
  bool IgnoreConditions() const { return _ignoreConditions; }
  void SetIgnoreConditions(bool ignore) { _ignoreConditions = ignore; }

private:
  bool ConditionsPass(const UIElementTreeContext& context) const override;
  Task<> OnInitialize() override;
  void OnRelease() override;

  bool _restoreLastElement = false;
  std::vector<std::string> _modelTypes;
  bool _ignoreConditions = false;
  Ref<IUiElementHandler> _lastUiElementHandler;

  STORED(NotificationPopupBehaviour, SimplePopupBehaviour, _restoreLastElement, _modelTypes, _ignoreConditions);
};

// A notice that comes and goes by itself, with no veil, as a season task's step over the counters: the player does not
// work in it, so it takes neither the back key nor the bubble that the player has open.
bool IsVeillessNotice(const Ref<IUiElementBehaviour>& behaviour);

}  // namespace Tidewell
