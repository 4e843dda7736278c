#pragma once

#include "game/ui/targets/base_ui_handler.h"
#include "game/ui/widgets/conditions/condition_target.h"

namespace Tidewell {

class IAction;
class PointerClickable;

// A part that is grey and out of use while its conditions fail. A tap on it then runs an action of its own.
class InteractableTarget final : public ConditionTarget {
public:
  const Ref<IAction>& InactiveAction() const { return _inactiveAction; }

  void Initialize() override;
  void Release() override;

  bool IsInteractable = false;
  Event<> TargetClickEvent;

private:
  Ref<PointerClickable> _pointerClickable;
  Ref<IAction> _inactiveAction;
  Subscription _clicks;

  STORED(InteractableTarget, ConditionTarget, _pointerClickable, _inactiveAction);
};

class InteractableHandler final : public BaseUiHandler<InteractableTarget> {
public:
  void AddTarget(const Ref<InteractableTarget>& target) override;

private:
  static Task<> OnUpdate(Ref<InteractableTarget> target);
  static void OnTargetClick(const InteractableTarget& target);

  STORED(InteractableHandler, BaseUiHandler);
};

}  // namespace Tidewell
