#pragma once

#include <functional>
#include <string>

#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class Button;
class IAction;
class IUiElementPresenter;
class RectTransform;
class SceneObject;
class VisibilityTarget;

// The small tooltip beside a player's slot in the people bar, with its Visit button.
struct VisitFriendTooltipModel final : BaseUiElementModel {
  Ref<RectTransform> TargetRectTransform;
  std::function<void(const std::string&)> VisitLocation;
  std::string UserId;
  bool IsBot = false;
};

class VisitFriendTooltip final : public BaseUiElement<VisitFriendTooltipModel> {
public:
  void UpdateWorldPosition();

private:
  void OnShow() override;
  void OnHide() override;
  Task<> OnVisitLocationClicked();

  Ref<Button> _visitButton;
  // Its conditions say when a visit is blocked: while they hold, or when it has none.
  Ref<VisibilityTarget> _visitButtonTarget;
  Ref<IAction> _visitButtonInactiveAction;
  float _offset = 0;
  Ref<RectTransform> _targetRectTransform;

  STORED(VisitFriendTooltip, BaseUiElement, _visitButton, _visitButtonTarget, _visitButtonInactiveAction, _offset);
};

// Shows the tooltip of a player's slot, and answers its presenter, which whoever holds the slots keeps while it
// shows. Each click on a slot makes a new one.
class ShowVisitFriendTooltipCommand {
public:
  ShowVisitFriendTooltipCommand(std::string userId, Ref<IUiElement> element, const Ref<SceneObject>& tabTransform);

  Task<Ref<IUiElementPresenter>> Execute(this ShowVisitFriendTooltipCommand self);

private:
  std::string _userId;
  Ref<IUiElement> _element;
  Ref<VisitFriendTooltipModel> _model;
};

}  // namespace Tidewell
