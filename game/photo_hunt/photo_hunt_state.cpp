#include "game/photo_hunt/photo_hunt_state.h"

#include <utility>

#include "game/core/log/log.h"
#include "game/core/processes/context.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/data/item_records.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/views/item_bubbles.h"
#include "game/photo_hunt/photo_hunt_popups.h"
#include "game/photo_hunt/photo_hunt_provider.h"
#include "game/photo_hunt/photo_hunt_trait.h"
#include "game/services/audio/audio_commands.h"
#include "game/ui/framework/presenters/base_ui_element_presenter.h"
#include "game/ui/rewards/effect_utility.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

namespace {

Ref<IPhotoHuntTrait> FindTrait(const ILocationItem& item) {
  auto trait = item.TryGetTrait<IPhotoHuntTrait>();
  if (!trait) Log::Error("PhotoHuntTrait not found");
  return trait;
}

}  // namespace

REGISTER_STORED(PhotoHuntableStateConfig);

Ref<IState> PhotoHuntableStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  auto state = MakeState<PhotoHuntableItemState>(model, item);
  // Without a trait the spot has no target: it keeps whatever it holds, and its completion answers false.
  if (const auto trait = FindTrait(*item)) PrepareResource(*model, trait->TargetValue());
  return state;
}

std::vector<Ref<BaseAttachment>> PhotoHuntableItemState::GetAttachments() {
  const auto& container = Config().AttachmentContainer();
  return container ? container->GetAttachments() : std::vector<Ref<BaseAttachment>>();
}

bool PhotoHuntableItemState::CheckCompletion(const ILocationItem& item) {
  const auto trait = FindTrait(item);
  return trait && PhotoHuntUtility::IsComplete(trait->TargetValue(), GetResource(*item.Model()));
}

Task<> PhotoHuntableItemState::OnEnter() {
  const auto stillHere = WhileEntered();
  const auto provider = co_await Session::Provider::RunAndGet<IPhotoHuntProvider>();
  if (!stillHere()) co_return;
  _photoHuntProvider = provider;

  const auto item = Parent();
  if (!item) co_return;
  // Found complete (its last spin counted while the game was closed, or a spot that asks for nothing): its photo
  // shows and pays as one taken now does.
  if (CheckCompletion(*item)) {
    ShowPhoto();
    co_return;
  }
  // An item without a hunt shows no bubble and takes no taps.
  if (!item->TryGetTrait<IPhotoHuntTrait>()) co_return;

  const auto bubble = NewBubbleModel<PhotoHuntBubbleModel>(_view, PivotType::Top);
  bubble->OnClick = Bind(this, &PhotoHuntableItemState::OnClick);
  _photoHuntBubble = New<SimpleUiElementPresenter<PhotoHuntBubbleModel>>(bubble, Config().BubbleReference());
  _clicks = _view->ClickEvent().Subscribe(this, &PhotoHuntableItemState::OnClick);
  if (VisibleAlpha() >= 1) _photoHuntBubble->ShowTarget();

  CompositeDisposable += Message::LocationItem::UpdateVisibility::Subscribe(
      this,
      [this](const Message::LocationItem::UpdateVisibility& update) {
        if (!_photoHuntBubble) return;
        const auto it = std::ranges::find_if(update.Items, [this](const Ref<ILocationItem>& changed) {
          return changed && changed->Model()->ItemId() == Model()->ItemId();
        });
        if (it == update.Items.end()) return;
        if ((*it)->ActiveState() && (*it)->VisibleAlpha() >= 1 && !_dialOpen)
          _photoHuntBubble->ShowTarget();
        else
          _photoHuntBubble->HideTarget();
      },
      0);
  // A dial stands beside its spot, over the map: while one is open every spot's bubble steps aside, the tapped spot's
  // as the provider hides it and the others' here, so that none stands beside the dial as though it were a second one
  // open. They come back as it goes.
  CompositeDisposable += Message::Ui::Element::PopupShown::Subscribe(
      this,
      [this](const Message::Ui::Element::PopupShown& shown) {
        if (!Is<PhotoHuntPopupModel>(shown.ElementModel)) return;
        _dialOpen = true;
        SetBubbleActivity(false);
      },
      0);
  CompositeDisposable += Message::Ui::Element::Hid::Subscribe(
      this,
      [this](const Message::Ui::Element::Hid& hid) {
        if (!Is<PhotoHuntPopupModel>(hid.ElementModel) || !std::exchange(_dialOpen, false)) return;
        if (const auto item = Parent(); item && item->ActiveState() && item->VisibleAlpha() >= 1)
          SetBubbleActivity(true);
      },
      0);
}

void PhotoHuntableItemState::OnClick() {
  if (Config().ClickClip().IsSet()) PlayEffectCommand{Config().ClickClip()}.Execute().Forget();
  if (_photoHuntProvider) _photoHuntProvider->SetLocationItem(Parent());
}

void PhotoHuntableItemState::SetBubbleActivity(bool isActive) {
  if (!_photoHuntBubble) return;
  if (isActive)
    _photoHuntBubble->ShowTarget();
  else
    _photoHuntBubble->HideTarget();
}

void PhotoHuntableItemState::DisablePhotoHunt() {
  HideAll(_photoHuntBubble);
  Release();
}

void PhotoHuntableItemState::ShowPhoto() {
  if (std::exchange(_photoShown, true)) return;
  DisablePhotoHunt();
  const auto item = Parent();
  const auto trait = item ? item->TryGetTrait<IPhotoHuntTrait>() : nullptr;
  const auto& reward = Config().AttachmentContainer();
  ShowPhotoPopup(trait ? trait->PhotoSprite() : nullptr,
                 reward ? reward->GetAttachmentsOf<IItemConsumableAttachment>() : ConsumableAttachments{},
                 Bind(this, &PhotoHuntableItemState::TakePhoto))
      .Forget();
}

void PhotoHuntableItemState::TakePhoto(std::optional<Vector3> from) {
  if (!IsEntered() || std::exchange(_photoTaken, true)) return;
  _rewardsFrom = from;
  if (const auto& reward = Config().AttachmentContainer()) ProcessAttachments(reward, "repair");
  InvokeExit(PhotoHuntableExitPoint::Photographed);
}

// The pieces take off before the count grows, so that the counters hold them back until they land.
void PhotoHuntableItemState::ProcessAttachments(const ConsumableAttachments& attachments,
                                                const std::string& sourceActionName,
                                                const ConsumableChangeReason& reason) {
  if (!_rewardsFrom) return ItemState::ProcessAttachments(attachments, sourceActionName, reason);
  EffectUtility::CreateOverlayConsumableEffects(*_rewardsFrom, attachments);
  AddConsumablesCommand{.Consumables = ToAmounts(attachments),
                        .LocationUid = GetContext() ? GetContext()->LocationUid() : "",
                        .ChangeReason = reason,
                        .SourceActionName = sourceActionName,
                        .SourceObjectName = Model()->Uid()}
      .Execute()
      .Forget();
}

void PhotoHuntableItemState::Release() {
  _clicks.Reset();
  DisposeAll(_photoHuntBubble);
}

}  // namespace Tidewell
