/*
 * Clears a field in two taps. Entering shows a ready bubble; a tap on it or on the field swaps it
 * for the field's own bubble, whose tap runs Destroy. If that second bubble hides while the field
 * still stands, the ready bubble returns. _isCleared goes from false to true once, and the tap and
 * hide handlers check it before they act.
 */
#include "game/eco_park/eco_field_destroyable_state.h"

#include "engine/scene/scene_object.h"
#include "game/core/session/session.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/pivots/pivot.h"
#include "game/location_items/views/item_bubbles.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/ui/bubbles/bubble_presenters.h"
#include "game/ui/bubbles/simple_bubbles.h"
#include "game/ui/framework/element/ui_element.h"
#include "game/ui/framework/presenters/base_ui_element_presenter.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/tooltips/info_tooltip.h"
#include "game/ui/tooltips/tooltip_gestures.h"

namespace Tidewell {

REGISTER_CHECKED_STORED(EcoFieldDestroyableStateConfig);
REGISTER_STORED(EcoFieldBubble);

void EcoFieldBubble::OnShow() {
  ClickableBubble::OnShow();
  EngineEvents() += ShowWhileHeld<InfoTooltipModel>(*this, [](InfoTooltipModel& tooltip) {
    tooltip.DescriptionKey = [] { return std::string(TOOLTIP_TEXT); };
    tooltip.ShowArrows = true;
  });
}

std::vector<std::string> EcoFieldDestroyableStateConfig::Validate() const {
  std::vector<std::string> errors;
  if (!_attachmentContainer) errors.emplace_back("_attachmentContainer: not set");
  if (!_clickClip.IsSet()) errors.emplace_back("_clickClip: not set");
  return errors;
}

Ref<IState> EcoFieldDestroyableStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<EcoFieldDestroyableState>(model, item);
}

// A missing container gives an empty list, so a caller can loop over the result without a check.
std::vector<Ref<BaseAttachment>> EcoFieldDestroyableState::GetAttachments() {
  const auto& container = Config().AttachmentContainer();
  return container ? container->GetAttachments() : std::vector<Ref<BaseAttachment>>{};
}

Task<> EcoFieldDestroyableState::OnEnter() {
  CompositeDisposable += _view->ClickEvent().Subscribe(this, &EcoFieldDestroyableState::OnViewClick);

  const auto ready = CreateCompleteBuildBubble();
  _completeBuildBubble = New<SimpleUiElementPresenter<CompleteBuildBubbleModel>>(ready);
  _ecoFieldBubblePresenter = New<BaseBubblePresenter>(CreateEcoFieldBubbleModel());
  // Subscribed before any bubble is shown, and after both presenters are made, because the handler
  // reads both.
  CompositeDisposable +=
      _ecoFieldBubblePresenter->UiElementHidedEvent.Subscribe(this, &EcoFieldDestroyableState::OnFieldBubbleHid);
  _completeBuildBubble->ShowTarget();
  return {};
}

Ref<CompleteBuildBubbleModel> EcoFieldDestroyableState::CreateCompleteBuildBubble() {
  const auto ready = NewBubbleModel<CompleteBuildBubbleModel>(_view, PivotType::Center, Model()->Uid());
  ready->ShowCheckmark = true;
  // Clearing asks for nothing: the bubble says so, so that its hammer is not read as a price still to be named.
  ready->DescriptionKey = std::string(CLEAR_TEXT);
  // The same handler as a tap on the field, so either way leads to the second bubble.
  ready->OnClick = Bind(this, &EcoFieldDestroyableState::OnViewClick);
  return ready;
}

Ref<EcoFieldBubbleModel> EcoFieldDestroyableState::CreateEcoFieldBubbleModel() {
  const auto clear = NewBubbleModel<EcoFieldBubbleModel>(_view, PivotType::Center, Model()->Uid());
  clear->OnClick = Bind(this, &EcoFieldDestroyableState::Destroy);
  return clear;
}

void EcoFieldDestroyableState::OnViewClick() {
  // Taps that arrive after the clearing, while the removal may still be running, make no sound and
  // open nothing.
  if (_isCleared) return;
  PlaySound(Config().ClickClip());
  if (!_ecoFieldBubblePresenter) return;
  // One bubble for one item: the ready bubble gives way to the one that clears, at once, so that the new one does not
  // make way for it as it fades, and comes back if that one goes with the field still there.
  const auto ui = Session::Service::TryGet<IUiService>();
  // On a repeated tap the ready bubble is already hidden, and there is nothing to hide.
  if (ui && _completeBuildBubble && _completeBuildBubble->IsVisible())
    ui->HideElement(_completeBuildBubble->BaseModel(), true).Forget();
  _ecoFieldBubblePresenter->ShowTarget();
}

void EcoFieldDestroyableState::OnFieldBubbleHid() {
  // Once the field is cleared or the state is left, the ready bubble must not come back.
  if (_isCleared || !IsEntered() || !_completeBuildBubble || !_ecoFieldBubblePresenter) return;
  // If the second bubble has been shown again by the time its hiding is heard, it keeps its place.
  if (!_ecoFieldBubblePresenter->IsVisible()) _completeBuildBubble->ShowTarget();
}

void EcoFieldDestroyableState::Destroy() {
  // The bubble can be tapped twice before it has gone: the field pays once.
  if (_isCleared || !IsEntered()) return;
  // Set before the removal starts, so that a second tap or a hide that the removal causes finds
  // the field already cleared.
  _isCleared = true;
  // Keeps this state alive to the end of the method: the removal may drop the last other
  // reference, and the attachments are still to be processed.
  const Ref<EcoFieldDestroyableState> self(this);
  if (const auto item = Parent()) RemoveLocationItemCommand{GetContext(), {item}}.Execute().Forget();
  // The removal above is started but not awaited, so the payout does not wait for it. A null
  // container skips only the payout.
  if (const auto& container = Config().AttachmentContainer()) ProcessAttachments(container, "destroy");
}

void EcoFieldDestroyableState::OnExit() { DisposeAll(_completeBuildBubble, _ecoFieldBubblePresenter); }

}  // namespace Tidewell
