/*
 * Lets the player clear a finished field in two steps. On entering, the state makes two bubble
 * presenters but shows only the one with the checkmark; a tap on that bubble or on the view opens
 * the second, whose click runs Destroy. Destroy starts the item's removal and processes the
 * attachments under "destroy", and OnExit disposes of both presenters.
 */
#include "game/events/eco_park/eco_field_destroyable_state.h"

#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/views/item_bubbles.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/ui/bubbles/bubble_presenters.h"
#include "game/ui/bubbles/simple_bubbles.h"
#include "game/ui/framework/presenters/base_ui_element_presenter.h"

namespace Tidewell {

REGISTER_STORED(EcoFieldDestroyableStateConfig);
REGISTER_STORED(EcoFieldBubble);

Ref<IState> EcoFieldDestroyableStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<EcoFieldDestroyableState>(model, item);
}

std::vector<Ref<BaseAttachment>> EcoFieldDestroyableState::GetAttachments() {
  const auto& container = Config().AttachmentContainer();
  return container ? container->GetAttachments() : std::vector<Ref<BaseAttachment>>{};
}

Task<> EcoFieldDestroyableState::OnEnter() {
  CompositeDisposable += _view->ClickEvent().Subscribe(this, &EcoFieldDestroyableState::OnViewClick);

  const auto ready = NewBubbleModel<CompleteBuildBubbleModel>(_view, PivotType::Center, Model()->Uid());
  ready->ShowCheckmark = true;
  ready->OnClick = Bind(this, &EcoFieldDestroyableState::OnViewClick);
  _completeBuildBubble = New<SimpleUiElementPresenter<CompleteBuildBubbleModel>>(ready);

  const auto clear = NewBubbleModel<EcoFieldBubbleModel>(_view, PivotType::Top, Model()->Uid());
  clear->OnClick = Bind(this, &EcoFieldDestroyableState::Destroy);
  _ecoFieldBubblePresenter = New<BaseBubblePresenter>(clear);

  _completeBuildBubble->ShowTarget();
  return {};
}

void EcoFieldDestroyableState::OnViewClick() {
  if (_isCleared) return;
  PlaySound(Config().ClickClip());
  if (_ecoFieldBubblePresenter) _ecoFieldBubblePresenter->ShowTarget();
}

void EcoFieldDestroyableState::Destroy() {
  // The bubble can be tapped twice before it has gone: the field pays once.
  if (_isCleared || !IsEntered()) return;
  // Set before the removal starts, so that a tap arriving while the command still runs finds the
  // field cleared.
  _isCleared = true;
  // Keeps this state alive to the end of the method: the removal may drop other references to it,
  // and the attachments are still to be processed.
  const Ref<EcoFieldDestroyableState> self(this);
  if (const auto item = Parent()) RemoveLocationItemCommand{GetContext(), {item}}.Execute().Forget();
  if (const auto& container = Config().AttachmentContainer()) ProcessAttachments(container, "destroy");
}

void EcoFieldDestroyableState::OnExit() {
  // The exchange empties the field before Dispose runs, so a call that comes back here meanwhile
  // finds null and does not dispose twice.
  if (_completeBuildBubble) std::exchange(_completeBuildBubble, nullptr)->Dispose();
  if (_ecoFieldBubblePresenter) std::exchange(_ecoFieldBubblePresenter, nullptr)->Dispose();
}

}  // namespace Tidewell
