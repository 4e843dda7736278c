/*
 * Drives the submarine that waits in the town to be repaired. Entering reads the price and
 * rewards, then sets up a speech bubble and a payment popup; a click opens the popup, and its
 * button starts the repair. A paid repair shows the final line, gives the attachments, waits,
 * plays the view's destroy sequence and leaves through the Repaired exit. The bubble is shown or
 * hidden from several places, which agree through the repair hold and the _repaired flag.
 */
#include "game/events/underwater/items/dravo_submarine_state.h"

#include "engine/animation/skeleton/animation_state.h"
#include "engine/animation/skeleton/skeleton.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/popups/spend_consumable_popup_model.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/data/item_records.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/selection/select_item_commands.h"
#include "game/location_items/views/item_bubbles.h"
#include "game/location_items/world/repair_item_state.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/ui/bubbles/speech_bubbles.h"
#include "game/ui/framework/presenters/base_ui_element_presenter.h"
#include "game/ui/framework/queue/ui_popups_queue.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"

namespace Tidewell {

REGISTER_CHECKED_STORED(DravoSubmarineStateConfig);
REGISTER_STORED(DravoSubmarineView);

namespace {

// A key of nothing but blanks counts as missing; any other key is returned as it stands, with its
// spaces.
std::string KeyOrDefault(const std::string& key, const char* fallback) {
  return key.find_first_not_of(" \t\r\n") == std::string::npos ? fallback : key;
}

}  // namespace

// The state uses the container without a null test, so a new config has to start with one.
DravoSubmarineStateConfig::DravoSubmarineStateConfig() : _attachmentContainer(New<Tidewell::AttachmentContainer>()) {}

Ref<IState> DravoSubmarineStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<DravoSubmarineState>(model, item);
}

std::vector<AssetUid> DravoSubmarineStateConfig::GetConfigAssets() const {
  return SetAssets({_clickClip, _buyClip, _speechBubbleReference, _overrideViewReference});
}

std::vector<std::string> DravoSubmarineStateConfig::Validate() const {
  if (_repairCostConsumables.empty()) return {"_repairCostConsumables is empty"};
  return {};
}

// The last argument makes the animation loop. Without a skeleton or a name the view simply stays
// as it is.
void DravoSubmarineView::TriggerIdle() {
  if (_skeletonAnimation && !_idleAnimationName.empty())
    _skeletonAnimation->State()->SetAnimation(0, _idleAnimationName, true);
}

// The destroy animation takes over the idle one's track and loops for as long as the move and the
// fade last. The callback is called once they end.
void DravoSubmarineView::TriggerDestroy(Action onComplete) {
  if (_skeletonAnimation && !_destroyAnimationName.empty())
    _skeletonAnimation->State()->SetAnimation(0, _destroyAnimationName, true);
  const auto sequence = New<Sequence>();
  // Joined tweens run side by side: with a duration of 2 seconds, move and fade together take 2,
  // not 4.
  if (_destroyAnimationEndPosition)
    sequence->Join(Tweens::Move(Owner(), _destroyAnimationEndPosition->Position(), _destroyDuration));
  if (_skeletonAnimation) {
    // The lambdas hold the skeleton through their own reference, not through the view, so it
    // outlives the view if the tween does.
    const Ref<SkeletonAnimation> skeleton = _skeletonAnimation;
    sequence->Join(Tweens::To<float>(
        skeleton, [skeleton] { return skeleton->GetSkeleton()->GetColor().A; },
        [skeleton](float alpha) {
          // The whole colour is read and written back with a new alpha, which keeps the tint.
          Color color = skeleton->GetSkeleton()->GetColor();
          color.A = alpha;
          skeleton->GetSkeleton()->SetColor(color);
        },
        0.0F, _destroyDuration));
  }
  // With nothing to tween, or a duration of zero, the callback runs at once, so the state can
  // still exit.
  if (sequence->Duration() <= 0) {
    if (onComplete) onComplete();
    return;
  }
  sequence->OnComplete([onComplete = std::move(onComplete)] {
    if (onComplete) onComplete();
  });
  sequence->Play();
}

// The config's attachments come first, then those of this item's rewards that are attachments. The
// list is a copy, so the config's own does not grow.
std::vector<Ref<BaseAttachment>> DravoSubmarineState::GetAttachments() {
  std::vector<Ref<BaseAttachment>> all = Config().AttachmentContainer()->GetAttachments();
  for (const auto& reward : _specificRewards)
    if (const auto attachment = As<BaseAttachment>(reward)) all.push_back(attachment);
  return all;
}

bool DravoSubmarineState::IsBubbleVisible() const { return _bubblePresenter && _bubblePresenter->IsVisible(); }

bool DravoSubmarineState::IsPopupVisible() const {
  return _repairWindowPresenter && _repairWindowPresenter->IsVisible();
}

Task<> DravoSubmarineState::OnEnter() {
  const Ref<DravoSubmarineState> held = this;
  RepairTerms terms = co_await ReadRepairTerms(Model(), Config().RepairCostConsumables());
  // Stored before the popup model is built, because that reads the requirements.
  _requirements = std::move(terms.Requirements);
  _specificRewards = std::move(terms.Rewards);
  // The state may have been left while the terms were read. Presenters and subscriptions made
  // after that would come too late for OnExit to clear.
  if (!IsEntered()) co_return;

  // Kept as a member because a finished repair changes its line later.
  _bubbleModel = NewBubbleModel<ClickableSpeechBubbleModel>(_view, PivotType::Top);
  _bubbleModel->DescriptionKey = Config().IdleSpeechLocalizationKey();
  _bubbleModel->OnClick = Bind(this, &DravoSubmarineState::OnClick);
  _bubblePresenter =
      New<SimpleUiElementPresenter<ClickableSpeechBubbleModel>>(_bubbleModel, Config().SpeechBubbleReference());
  _repairWindowPresenter = New<SimpleUiElementPresenter<SpendConsumablePopupModel>>(CreateRepairItemPopupModel(),
                                                                                    Config().OverrideViewReference());
  // A click on the view and one on the bubble lead to the same handler.
  CompositeDisposable += _view->ClickEvent().Subscribe(this, &DravoSubmarineState::OnClick);
  CompositeDisposable += Message::LocationItem::UpdateVisibility::Subscribe(
      this, [this](const Message::LocationItem::UpdateVisibility& update) { OnMessage(update.Items); }, 0);
  // If the service, its module or the queue is missing, the state still works, but the bubble does
  // not react to popups.
  _uiService = Session::Service::TryGet<IUiService>();
  if (const auto module = _uiService ? _uiService->ElementsModule() : nullptr)
    if (const auto queue = module->DefaultQueue())
      _visibleElements = queue->OnUpdateVisibleElements.Subscribe(this, &DravoSubmarineState::OnUpdateVisibleElements);
  _view->TriggerIdle();
}

// Cancelling the pending check here spares it from waking up in a state that has been left.
void DravoSubmarineState::OnExit() {
  DisposeAll(_bubblePresenter, _repairWindowPresenter);
  CancelBubbleCheck();
  _visibleElements.Reset();
  _uiService = nullptr;
}

Ref<SpendConsumablePopupModel> DravoSubmarineState::CreateRepairItemPopupModel() {
  const auto popup = New<SpendConsumablePopupModel>();
  popup->ButtonClick = Bind(this, &DravoSubmarineState::TryRepair);
  popup->Consumables = _requirements;
  popup->HeaderLocalizationKey = Config().HeaderLocalizationKey();
  // Body and button fall back to general texts when their keys are blank; the header key is used
  // as given.
  popup->BodyLocalizationKey = KeyOrDefault(Config().DescriptionLocalizationKey(), "build_building");
  popup->ButtonLocalizationKey = KeyOrDefault(Config().ButtonLocalizationKey(), "unfinished_buildings.popups.build.ok");
  popup->IsEmptyBody = Config().IsEmptyDescription();
  popup->DisableBuyMissings = Config().DisableBuyMissings();
  popup->ShowCurrentAmount = true;
  // Captures the model and not the state, so the handler does not keep the state alive.
  popup->LensClick = [model = Model()](const Ref<ItemConsumableConfig>& consumable) {
    SelectLocationItemCommand{
        .Consumable = consumable, .AxialPosition = model->AxialPosition(), .ShowPointer = true, .Select = true}
        .Execute()
        .Forget();
  };
  popup->OnShow += Bind(this, &DravoSubmarineState::HideBubble);
  // Closing the popup brings the bubble back, except when TryRepairAsync closes it to take the
  // payment.
  popup->OnHide += Bind(this, [this] {
    if (!IsRepairing()) ShowBubble();
  });
  return popup;
}

// The bubble reads its line when its model updates, not when it shows.
void DravoSubmarineState::ShowBubble() {
  if (_bubblePresenter)
    _bubblePresenter->ShowTarget(Bind(this, [this](const Ref<IUiElementHandler>&) {
      // The handler may come after the presenter is gone, hence the second test.
      if (_bubblePresenter) _bubblePresenter->UpdateTarget();
    }));
}

void DravoSubmarineState::HideBubble() {
  if (_bubblePresenter) _bubblePresenter->HideTarget();
}

void DravoSubmarineState::OnClick() {
  // The window is missing until OnEnter has read the terms, so an early click does nothing.
  if (IsRepairing() || !_repairWindowPresenter) return;
  PlaySound(Config().ClickClip());
  _repairWindowPresenter->ShowTarget();
}

void DravoSubmarineState::TryRepair() { TryRepairAsync().Forget(); }

// Runs the repair from the button press to the exit: pay, mark as repaired, reward, wait, destroy.
// After each wait it checks that the state is still entered before it touches the view.
Task<> DravoSubmarineState::TryRepairAsync() {
  const Ref<DravoSubmarineState> held = this;
  if (_repaired || !_repairWindowPresenter) co_return;
  // A second press while the first is being paid gets no hold and returns, so the price is not
  // charged twice. The hold lives until the coroutine ends.
  const auto repairing = _repairing.TryHold();
  if (!repairing) co_return;
  // Must come after the hold is taken, or the popup's hide handler would show the bubble during
  // the payment.
  _repairWindowPresenter->HideTarget();

  // Short of goods, what is missing is bought for diamonds; a player who does not buy it leaves all as it was.
  const bool cancelled =
      co_await WasCancelled(SpendConsumablesCommand{.Consumables = _requirements,
                                                    .SpendReason = "resources",
                                                    .SpendObjectName = Model()->Uid(),
                                                    .DisablePopup = true,
                                                    .DisableBuyMissings = Config().DisableBuyMissings(),
                                                    .StillWanted = WhileEntered()}
                                .Execute());
  // The popup's hide handler skipped the bubble because of the hold, so a cancelled payment has to
  // bring it back here. A state that was left shows nothing.
  if (cancelled || !IsEntered()) {
    if (IsEntered()) ShowBubble();
    co_return;
  }

  // Set before the final line is shown: from here on, visibility changes and popups no longer hide
  // the bubble.
  _repaired = true;
  if (_bubbleModel) {
    _bubbleModel->DescriptionKey = Config().FinalSpeechLocalizationKey();
    if (_bubblePresenter) _bubblePresenter->UpdateTarget();
  }
  ShowBubble();
  PlaySound(Config().BuyClip());
  ProcessAttachments(Config().AttachmentContainer(), "repair");
  if (!_specificRewards.empty()) ProcessAttachments(_specificRewards, "repair");

  // The delay is given in milliseconds: 1500 becomes 1.5 seconds, and dividing by 1000.0 keeps the
  // fraction.
  co_await Delay(FromSeconds(Config().DestroyDelay() / 1000.0), Session::Token());
  if (!IsEntered()) co_return;
  HideBubble();
  // The exit waits for the view's callback, so the submarine is gone from sight before the state
  // changes.
  _view->TriggerDestroy(Bind(this, [this] { InvokeExit(RepairExitPoint::Repaired); }));
}

void DravoSubmarineState::CancelBubbleCheck() {
  // The member is emptied before the cancel, so a second call finds nothing to do.
  if (const auto source = std::exchange(_cancellationToken, std::nullopt)) source->Cancel();
}

void DravoSubmarineState::OnMessage(const std::vector<Ref<ILocationItem>>& items) {
  // Compares item ids, not pointers, and skips null items and those without a model.
  const auto found = std::ranges::find_if(items, [&](const Ref<ILocationItem>& item) {
    return item && item->Model() && item->Model()->ItemId() == Model()->ItemId();
  });
  if (found == items.end() || !_bubblePresenter) return;
  CheckBubbleLater(*found).Forget();
}

// A second after its visibility changed, the bubble follows whether the submarine can be used.
Task<> DravoSubmarineState::CheckBubbleLater(Ref<ILocationItem> item) {
  const Ref<DravoSubmarineState> held = this;
  _cancellationToken.emplace(CancellationSource::Linked(Session::Token()));
  // The coroutine keeps its own copy, because a newer check may replace the member during the
  // wait.
  const CancellationSource source = *_cancellationToken;
  if (!co_await SafeAwait(DelayRealTime(FromSeconds(1), source.Token()), {}, LogFailure::No)) co_return;
  if (source.IsCancelled() || !IsEntered()) co_return;
  // Clears the member only if it still holds this check's source; that of a newer check must stay
  // there to be cancelled.
  if (_cancellationToken && _cancellationToken->Token() == source.Token()) _cancellationToken.reset();
  // A usable submarine with no repair under way shows its bubble; during the payment, or when it
  // is not usable, the bubble is hidden. Once repaired, the final line is left alone while the
  // hold lasts.
  if (IsUsable(*item) && !IsRepairing())
    ShowBubble();
  else if (!_repaired)
    HideBubble();
}

void DravoSubmarineState::OnUpdateVisibleElements(const std::vector<Ref<IUiElementHandler>>& handlers) {
  const auto item = Parent();
  if (!item || !IsUsable(*item) || _repaired) return;
  // Any popup in the list counts, not only the repair window.
  const bool popup = std::ranges::any_of(handlers, [](const Ref<IUiElementHandler>& handler) {
    return handler && handler->RootType() == UiElementRootType::Popup;
  });
  if (popup) {
    // A check still waiting would otherwise show the bubble again while the popup is open.
    CancelBubbleCheck();
    HideBubble();
  } else if (!IsRepairing()) {
    ShowBubble();
  }
}

}  // namespace Tidewell
