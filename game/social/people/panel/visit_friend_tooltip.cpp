/*
 * Places a tooltip beside a player's slot and starts a visit from its button. The command fills
 * the model and shows it through a presenter; on a click the tooltip checks its conditions, then
 * calls the model's VisitLocation, which starts the visit and hides the tooltip. For the bot's
 * slot, events are also published for the tutorial, and a condition reports whether that tooltip
 * is up.
 */
#include "game/social/people/panel/visit_friend_tooltip.h"

#include "engine/canvas/controls/button.h"
#include "engine/scene/scene_object.h"
#include "game/core/messages/other_messages.h"
#include "game/location/input/pointer/pointer_components.h"
#include "game/narrative/nodes/base_action.h"
#include "game/narrative/nodes/base_ui_element_condition.h"
#include "game/social/people/bot_state_config.h"
#include "game/social/people/panel/user_slot.h"
#include "game/social/people/visit_friend_commands.h"
#include "game/ui/tooltips/tooltip_presenters.h"
#include "game/ui/tooltips/tooltip_utility.h"
#include "game/ui/widgets/conditions/visibility_target.h"

namespace Tidewell {

void VisitFriendTooltip::OnShow() {
  EngineEvents() += _visitButton->OnClick.Subscribe(this, [this] { OnVisitLocationClicked().Forget(); });
  // UpdateWorldPosition reads this field, so it is set first; with a null target the tooltip is
  // not moved.
  _targetRectTransform = Model()->TargetRectTransform;
  UpdateWorldPosition();
  if (Model()->IsBot) Message::Other::Event::Publish("TutorEvent.BOT_TOOLTIP_VISIBLE_CHANGE");
}

void VisitFriendTooltip::OnHide() {
  BaseUiElement::OnHide();
  // Showing and hiding publish the same event, so it does not tell which happened;
  // BotTooltipVisibleCondition answers that.
  if (Model() && Model()->IsBot) Message::Other::Event::Publish("TutorEvent.BOT_TOOLTIP_VISIBLE_CHANGE");
}

void VisitFriendTooltip::UpdateWorldPosition() {
  if (!_targetRectTransform) return;
  PlaceBeside(*this, _targetRectTransform, _offset);
}

Task<> VisitFriendTooltip::OnVisitLocationClicked() {
  // The sense is inverted: conditions that pass block the visit. A missing target blocks it
  // without any check.
  const bool blocked = !_visitButtonTarget || co_await _visitButtonTarget->CheckConditions();
  if (blocked) {
    if (_visitButtonInactiveAction) {
      _visitButtonInactiveAction->Initialize();
      _visitButtonInactiveAction->Run();
    }
    co_return;
  }
  if (Model()->VisitLocation) Model()->VisitLocation(Model()->UserId);
}

ShowVisitFriendTooltipCommand::ShowVisitFriendTooltipCommand(std::string userId, Ref<IUiElement> element,
                                                             const Ref<SceneObject>& tabTransform)
    : _userId(std::move(userId)), _element(std::move(element)), _model(New<VisitFriendTooltipModel>()) {
  // Inactive children are included, so observers on currently hidden parts of the tab are
  // collected too.
  if (tabTransform)
    _model->ObserverComponents = tabTransform->GetComponentsInChildren<IObserverComponent>(Inactive::Include);
}

// Taking self by value gives the coroutine its own copy of the command, so a temporary command can
// be executed. The copy still refers to the same model.
Task<Ref<IUiElementPresenter>> ShowVisitFriendTooltipCommand::Execute(this ShowVisitFriendTooltipCommand self) {
  const auto presenter = New<SimpleTooltipPresenter<VisitFriendTooltipModel>>(self._model);
  const bool isBot = self._userId == BotStateConfig::BotStateId;
  self._model->UserId = self._userId;
  self._model->TargetRectTransform = self._element ? self._element->ScreenRect() : nullptr;
  self._model->IsBot = isBot;
  // The presenter is given the model, and the model holds this callback; a strong reference here
  // could keep both alive in a cycle.
  self._model->VisitLocation = [isBot, weak = Weak<IUiElementPresenter>(presenter)](const std::string& userId) {
    if (isBot) Message::Other::Event::Publish("TutorEvent.VISIT_BOT");
    VisitFriendCommand(userId).Execute().Forget();
    if (const auto held = weak.Lock()) held->HideTarget();
  };
  // The model must be complete by now, since OnShow reads its target and IsBot.
  presenter->ShowTarget();
  co_return presenter;
}

// The tooltip of the tutorial bot's slot is shown.
class BotTooltipVisibleCondition final : public BaseUiElementCondition {
  Task<CheckResult> OnCheck(bool) override {
    const auto tooltip = TryGetUiElement<VisitFriendTooltip>();
    co_return CheckResult{.Result = tooltip && tooltip->Model() && tooltip->Model()->IsBot};
  }

  STORED(BotTooltipVisibleCondition, BaseUiElementCondition);
};

REGISTER_STORED(VisitFriendTooltip);
REGISTER_STORED(BotTooltipVisibleCondition);

}  // namespace Tidewell
