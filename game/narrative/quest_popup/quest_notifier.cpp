#include <algorithm>

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "game/core/log/log.h"
#include "game/core/operations/cancellable_operation.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/core/timers/timer.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/events/compendium/compendium_popup.h"
#include "game/events/locations/event_locations_extensions.h"
#include "game/events/locations/i_event_location_config.h"
#include "game/events/locations/i_event_locations_provider.h"
#include "game/location/config/location_config.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/modules/i_location_module.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/narrative/quest_popup/quest_popup_model.h"
#include "game/narrative/quests/i_quest.h"
#include "game/narrative/quests/i_quests_service.h"
#include "game/narrative/quests/quest_description.h"
#include "game/narrative/quests/quest_messages.h"
#include "game/narrative/quests/quest_utility.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/texts/time_left_text.h"

namespace Tidewell {

namespace {

bool InChain(const IQuest& quest, const std::string& chainUid) {
  return std::ranges::find(quest.QuestChainUids(), chainUid) != quest.QuestChainUids().end();
}

}  // namespace

// What the quest button's notice says, and what follows once it has slid back.
class QuestNotificationModel final : public BaseUiElementModel {
public:
  std::string MessageLocalizationKey;
  std::string QuestTitleLocalizationKey;  // The quest it tells of, on a second line; none when empty.
  Action OnNotificationHided;
};

// The notice that slides out of the quest button, stays a moment and slides back. It names the quest it tells of, and
// waits for the popups to close, since it would stand beneath them. A second one that comes while it waits or shows
// only changes its words.
class QuestNotification final : public BaseUiElement<QuestNotificationModel> {
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    _operation = std::make_unique<CancellableOperation>();
    Owner()->SetActive(_displayed);
  }

  Task<> OnDestroyElement() override {
    if (_operation) _operation->Cancel();
    _operation.reset();
    return {};
  }

  void OnModelUpdated() override {
    if (!Model()) return;
    std::string text = LocalizationUtility::Localize(Model()->MessageLocalizationKey);
    if (!Model()->QuestTitleLocalizationKey.empty())
      text += "\n" + LocalizationUtility::Localize(Model()->QuestTitleLocalizationKey);
    _messageTextTarget->SetText(std::move(text));
    if (_displayed || !_operation) return;
    _displayed = true;
    _operation
        ->Run([self = Ref<QuestNotification>(this)](CancellationToken token) { return self->AnimateProcess(token); },
              Bind(this, [this] { _displayed = false; }))
        .Forget();
  }

  Task<> AnimateProcess(CancellationToken token) {
    co_await Delay(FromSeconds(_delayDuration), token);
    // A popup on screen, or one that a level's gifts hold back, would cover the notice under its veil.
    if (IsPopupShownOrDue()) {
      co_await WaitUntil([] { return !IsPopupShownOrDue(); }, token);
      co_await Delay(FromSeconds(_delayDuration), token);
    }
    // Slid in its parent's space: the screen may change its size while the notice is out, and a point on the screen
    // would then send it home to where the button stood before.
    const auto object = Owner();
    const Vector3 home = object->LocalPosition();
    const Vector3 shown = object->Parent() ? object->Parent()->InverseTransformPoint(_displayedPosition->Position())
                                           : _displayedPosition->Position();
    object->SetActive(true);
    _messageTextTarget->Owner()->SetActive(true);
    AnimateFading(0, 1);
    Tweens::LocalMove(object, shown, _shiftAnimationDuration)->SetTarget(this);
    co_await Delay(FromSeconds(_displayingAnimationDuration - _shiftAnimationDuration), token);
    _messageTextTarget->Owner()->SetActive(false);
    AnimateFading(1, 0);
    Tweens::LocalMove(object, home, _shiftAnimationDuration)->SetTarget(this);
    co_await Delay(FromSeconds(_shiftAnimationDuration), token);
    object->SetActive(false);
    if (const auto model = Model(); model && model->OnNotificationHided) model->OnNotificationHided();
    _displayed = false;
  }

  void AnimateFading(float start, float end) const {
    if (!Alive(_notificationImage)) return;
    Color color = _notificationImage->GetColor();
    color.A = start;
    _notificationImage->SetColor(color);
    color.A = end;
    Tweens::Tint(_notificationImage, color, _shiftAnimationDuration);
  }

  Ref<TextTarget> _messageTextTarget;
  Ref<Image> _notificationImage;
  Ref<SceneObject> _displayedPosition;
  float _displayingAnimationDuration = 3;
  float _delayDuration = 1;
  float _shiftAnimationDuration = 0.5f;

  bool _displayed = false;
  std::unique_ptr<CancellableOperation> _operation;

  STORED(QuestNotification, BaseUiElement, _messageTextTarget, _notificationImage, _displayedPosition,
         _displayingAnimationDuration, _delayDuration, _shiftAnimationDuration);
};

// The quest button of the main screen. It shows while a quest of the panel runs or waits for its claim, marks a
// claim that waits, tells of quests that start or complete, jumps until it is pressed, and opens the quest popup.
class QuestNotifier final : public SimpleUiElement {
  Task<> OnCreateElement() override {
    co_await SimpleUiElement::OnCreateElement();
    _operation = std::make_unique<CancellableOperation>();
    _questManager = Session::Service::TryGet<IQuestsService>();
    if (const auto locations = Session::Service::TryGet<ILocationService>())
      if (const auto config = locations->GetCurrentLocationConfig()) _questChainUid = config->QuestChainUid();
    _notificationModel = New<QuestNotificationModel>();
    if (_questNotification) _questNotification->SetAndUpdateModel(_notificationModel);
    ButtonObject()->SetActive(_visible);

    FindCompendiumQuest();
    co_await CloseCompletedQuests();
    if (!_operation) co_return;
    UpdateMarkers().Forget();
    UpdateVisibility();
    EngineEvents() += _showQuestPopupButton->OnClick.Subscribe(this, &QuestNotifier::OnShowPopupButtonClicked);
    Subscribe();
  }

  Task<> OnDestroyElement() override {
    if (_operation) _operation->Cancel();
    _operation.reset();
    Unsubscribe();
    if (Alive(_buttonTween)) _buttonTween->Kill();
    _buttonTween = nullptr;
    DropDurationTimer();
    return {};
  }

  Ref<SceneObject> ButtonObject() const { return _showQuestPopupButton->Owner(); }

  std::vector<Ref<IQuest>> Quests() const {
    return _questManager ? _questManager->Quests() : std::vector<Ref<IQuest>>{};
  }

  void Subscribe() {
    if (!_compositeDisposable.IsEmpty()) return;
    _completedCompendiumConditions.clear();
    _compositeDisposable += Message::Quest::Updated::Subscribe(this, &QuestNotifier::OnQuestUpdated, 0);
    _compositeDisposable +=
        Message::Quest::ConditionCompleted::Subscribe(this, &QuestNotifier::OnConditionCompleted, 0);
    _compositeDisposable += Message::Location::Closed::Subscribe(this, &QuestNotifier::UpdateVisibility, 0);
    _compositeDisposable += Message::Location::Completed::Subscribe(this, &QuestNotifier::UpdateVisibility, 0);
  }

  void Unsubscribe() {
    _compositeDisposable.Clear();
    _completedCompendiumConditions.clear();
  }

  bool IsCompendium() const { return _compendiumQuest != nullptr; }

  // A location with a quest book shows it in place of the quest popup.
  void FindCompendiumQuest() {
    _compendiumQuest = nullptr;
    for (const auto& quest : Quests()) {
      if (!quest || quest->CurrentState() == QuestState::Idle || quest->CurrentState() == QuestState::Skipped) continue;
      if (auto compendium = As<ICompendiumQuest>(quest)) {
        _compendiumQuest = std::move(compendium);
        return;
      }
    }
  }

  // Every quest that waits for its claim and has no card to show it is paid from the button. A quest that is not
  // complete is passed over, so that one still running early in the list does not keep the later ones waiting. One
  // with a card in the quest popup is not paid unseen at a start: it waits for its claim, which the button marks, on
  // its card, which names it and what it pays.
  Task<> CloseCompletedQuests() {
    if (IsCompendium()) co_return;
    for (const auto& quest : Quests()) {
      if (!quest || quest->CurrentState() != QuestState::Completed) continue;
      if (quest->ShowInPanel() && !quest->SkipClaimReward()) continue;
      co_await quest->Close();
      co_await quest->ClaimRewards(ButtonObject()->Position());
    }
  }

  Task<> UpdateMarkers() {
    const Ref<QuestNotifier> self(this);
    const bool chain = !IsCompendium() && std::ranges::any_of(Quests(), [this](const Ref<IQuest>& quest) {
      return quest && quest->ShowInPanel() && InChain(*quest, _questChainUid) &&
             quest->CurrentState() == QuestState::Completed;
    });
    // A quest book counts the rewards that its points have opened and the player has not claimed.
    const int unclaimed =
        IsCompendium() ? static_cast<int>((co_await QuestUtility::GetUnclaimedRewards(_compendiumQuest)).size()) : 0;
    if (!_operation) co_return;
    if (_checkMark) _checkMark->SetActive(chain || unclaimed > 0);
    if (_questCompletedMarker) _questCompletedMarker->SetActive(chain);
    if (_completedCountMarker) _completedCountMarker->SetActive(unclaimed > 0);
    if (_completedCountText) _completedCountText->SetText(std::to_string(unclaimed));
  }

  void UpdateVisibility() {
    UpdateDurationPanel();
    const bool running = std::ranges::any_of(Quests(), [](const Ref<IQuest>& quest) {
      return quest && quest->ShowInPanel() &&
             (quest->CurrentState() == QuestState::Started || quest->CurrentState() == QuestState::Completed);
    });
    // An island whose event has not started, or has ended under the player, offers no quests.
    const auto module = CurrentEventModule();
    const bool shown = running && (!module || module->IsStarted());
    if (shown == _visible) {
      _showQuestPopupButtonCanvas->SetAlpha(_visible ? 1 : 0);
      ButtonObject()->SetActive(_visible);
      return;
    }
    _visible = shown;
    AnimateButton(_visible ? 1 : 0);
  }

  // Only a temporary expedition counts its time down on the button.
  void UpdateDurationPanel() {
    DropDurationTimer();
    Ref<Timer> timer = ExpirationTimer();
    if (!timer || LocationUtility::GetCurrentLocationType() != LocationType::TemporaryExpedition) {
      if (timer) timer->Release();
      if (_durationPanel) _durationPanel->SetActive(false);
      return;
    }
    _durationTimer = timer;
    _durationCompletion = timer->CompletedEvent.Subscribe(this, &QuestNotifier::OnCompleteTimer);
    timer->Start();
    if (_durationPanel) _durationPanel->SetActive(!timer->IsExpired());
    _durationTicks = ShowCountdown(_durationText, timer);
  }

  // A timer to the end of the island on screen, by the rule that every screen shares; none elsewhere.
  static Ref<Timer> ExpirationTimer() {
    const auto module = CurrentEventModule();
    return module ? Timer::Create(EventLocationsExtensions::GetEndTime(module), AutoStart::No) : nullptr;
  }

  static Ref<IEventLocationModule> CurrentEventModule() {
    const auto events = Session::Provider::TryGet<IEventLocationsProvider>();
    const auto locations = Session::Service::TryGet<ILocationService>();
    const auto config = locations ? locations->GetCurrentLocationConfig() : nullptr;
    return events && config ? EventLocationsExtensions::GetLocation<IEventLocationModule>(*events, config->Uid())
                            : nullptr;
  }

  // The held timer stays: the panel only goes when the island's end has really come.
  void OnCompleteTimer() {
    if (!_durationPanel) return;
    const Ref<Timer> fresh = ExpirationTimer();
    if (fresh) fresh->Start();
    _durationPanel->SetActive(fresh && !fresh->IsExpired() &&
                              LocationUtility::GetCurrentLocationType() == LocationType::TemporaryExpedition);
    if (fresh) fresh->Release();
  }

  void DropDurationTimer() {
    _durationTicks = {};
    _durationCompletion = {};
    if (const auto timer = std::exchange(_durationTimer, nullptr)) timer->Release();
  }

  void AnimateButton(float alpha) {
    if (Alive(_buttonTween)) _buttonTween->Kill();
    const bool visible = _visible;
    _buttonTween = Tweens::Fade(_showQuestPopupButtonCanvas, alpha, _appearanceAnimationDuration)
                       ->OnComplete(Bind(this, [this, visible] {
                         ButtonObject()->SetActive(visible);
                         _buttonTween = nullptr;
                       }));
  }

  void OnQuestUpdated(const Message::Quest::Updated& message) {
    const auto quest = message.Quest;
    if (!quest || !quest->ShowInPanel() || !InChain(*quest, _questChainUid)) return;
    HandleQuestUpdate(quest, message.Progress).Forget();
  }

  Task<> HandleQuestUpdate(Ref<IQuest> quest, bool progress) {
    if (quest->CurrentState() == QuestState::Completed && quest->SkipClaimReward()) {
      co_await quest->Close();
      co_await quest->ClaimRewards();
      if (!_operation) co_return;
      FindCompendiumQuest();
      UpdateMarkers().Forget();
      UpdateVisibility();
      co_return;
    }
    FindCompendiumQuest();
    UpdateMarkers().Forget();
    UpdateVisibility();
    if (!Is<ICompendiumQuest>(quest) && !progress) UpdateNotification(*quest);
  }

  void OnConditionCompleted(const Message::Quest::ConditionCompleted& message) {
    if (IsCompendium())
      if (auto task = As<ICompendiumQuestDescription>(message.Condition)) {
        _completedCompendiumConditions.push_back(std::move(task));
        UpdateMarkers().Forget();
        UpdateVisibility();
      }
    UpdateProgressNotification(message.Quest);
  }

  void UpdateNotification(const IQuest& quest) {
    _jumping = false;
    std::string key;
    switch (quest.CurrentState()) {
      case QuestState::Idle:
      case QuestState::Closed:
      case QuestState::Skipped:
        return;
      case QuestState::Started:
        if (quest.PreviousState() != QuestState::Idle) return;
        key = _startedQuestLocalizationKey;
        break;
      case QuestState::Completed:
        key = _completedQuestLocalizationKey;
        break;
      default:
        LogUnknownArgumentError("currentState", std::to_string(static_cast<int>(quest.CurrentState())));
        return;
    }
    _notificationModel->MessageLocalizationKey = key;
    _notificationModel->QuestTitleLocalizationKey = quest.TitleLocalizationKey();
    _notificationModel->OnNotificationHided = Bind(this, &QuestNotifier::AnimateButtonJumping);
    _notificationModel->UpdateModel();
  }

  void UpdateProgressNotification(const Ref<IQuest>& quest) {
    _jumping = false;
    _notificationModel->MessageLocalizationKey = _updatedQuestLocalizationKey;
    _notificationModel->QuestTitleLocalizationKey = quest ? quest->TitleLocalizationKey() : std::string();
    _notificationModel->OnNotificationHided = [] {};
    _notificationModel->UpdateModel();
  }

  void AnimateButtonJumping() {
    if (_jumping || !_operation) return;
    _operation
        ->Run([self = Ref<QuestNotifier>(this)](CancellationToken token) { return self->ButtonJumpingProcess(token); },
              Bind(this, [this] { _jumping = false; }))
        .Forget();
  }

  Task<> ButtonJumpingProcess(CancellationToken token) {
    const auto button = ButtonObject();
    // Heights are the screen's layout units, so that a jump looks the same on every screen.
    const Vector3 base = button->LocalPosition();
    const float top = base.Y + _jumpHeight;
    _jumping = true;
    for (int jumps = 0; jumps < _jumpCount && _jumping; ++jumps) {
      const float up = 0.4f * _jumpingAnimationDuration;
      const float down = 0.6f * _jumpingAnimationDuration;
      Tweens::LocalMoveY(button, top, up)->SetTarget(this);
      co_await Delay(FromSeconds(up), token);
      Tweens::LocalMoveY(button, base.Y, down)->SetEase(Easing::OutBounce)->SetTarget(this);
      co_await Delay(FromSeconds(down), token);
    }
    _jumping = false;
  }

  void OnShowPopupButtonClicked() {
    _jumping = false;
    if (IsCompendium()) return ShowCompendium();
    const auto model = New<QuestPopupModel>();
    model->Quests = [service = _questManager] {
      return service ? QuestExtensions::GetStartedOrCompletedQuests(service->Quests()) : std::vector<Ref<IQuest>>{};
    };
    ShowElementCommand(model, true).Execute().Forget();
  }

  // The island's book, with the tasks done since it was last opened, whose points then fly to its bar.
  void ShowCompendium() {
    const auto locations = Session::Service::TryGet<ILocationService>();
    const auto config = As<IEventLocationConfig>(locations ? locations->GetCurrentLocationConfig() : nullptr);
    const auto model = New<CompendiumPopupModel>();
    model->Quest = _compendiumQuest;
    const Ref<IEventLocationModule> module = CurrentEventModule();
    model->GetExpirationTime = [module] {
      if (!module) return std::pair<bool, TimeSpan>{};
      return std::pair{true, std::max(TimeSpan{}, EventLocationsExtensions::GetEndTime(module) - ITimeService::Now())};
    };
    model->CompletedConditionsInSession = _completedCompendiumConditions;
    ShowElementCommand(model, true, config ? config->QuestBookPopupReference() : AssetReference()).Execute().Forget();
    _completedCompendiumConditions.clear();
  }

  Ref<QuestNotification> _questNotification;
  Ref<SceneObject> _checkMark;
  Ref<SceneObject> _questCompletedMarker;
  Ref<SceneObject> _completedCountMarker;
  Ref<SceneObject> _durationPanel;
  Ref<Button> _showQuestPopupButton;
  Ref<CanvasGroup> _showQuestPopupButtonCanvas;
  Ref<TextTarget> _durationText;
  Ref<TextTarget> _completedCountText;
  TextKey _startedQuestLocalizationKey;
  TextKey _completedQuestLocalizationKey;
  TextKey _updatedQuestLocalizationKey;
  float _jumpingAnimationDuration = 1.1f;
  float _jumpHeight = 0.4f;
  int _jumpCount = 25;
  float _appearanceAnimationDuration = 0.2f;

  Ref<IQuestsService> _questManager;
  Ref<ICompendiumQuest> _compendiumQuest;
  std::vector<Ref<ICompendiumQuestDescription>> _completedCompendiumConditions;
  Subscriptions _compositeDisposable;
  Ref<QuestNotificationModel> _notificationModel;
  std::string _questChainUid;
  Ref<Tween> _buttonTween;
  Ref<Timer> _durationTimer;
  Subscription _durationTicks;
  Subscription _durationCompletion;
  std::unique_ptr<CancellableOperation> _operation;
  bool _visible = false;
  bool _jumping = false;

  STORED(QuestNotifier, SimpleUiElement, _questNotification, _checkMark, _questCompletedMarker, _completedCountMarker,
         _durationPanel, _showQuestPopupButton, _showQuestPopupButtonCanvas, _durationText, _completedCountText,
         _startedQuestLocalizationKey, _completedQuestLocalizationKey, _updatedQuestLocalizationKey,
         _jumpingAnimationDuration, _jumpHeight, _jumpCount, _appearanceAnimationDuration);
};

REGISTER_STORED(QuestNotification);
REGISTER_STORED(QuestNotifier);

}  // namespace Tidewell
