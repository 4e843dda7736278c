#include <algorithm>
#include <memory>
#include <ranges>
#include <unordered_map>

#include "base/text/text.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/controls/input_field.h"
#include "engine/canvas/controls/scroll_rect.h"
#include "engine/canvas/layout/layout.h"
#include "engine/loop/waits.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/core/application/application_utility.h"
#include "game/core/collections/lists.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/core/text/strings.h"
#include "game/core/time/i_time_service.h"
#include "game/core/timers/timer.h"
#include "game/services/localization/localization_utility.h"
#include "game/social/chat/i_chat_service.h"
#include "game/social/chat/messages/chat_messages.h"
#include "game/social/chat/ui/chat_proxy.h"
#include "game/social/chat/ui/consumable_request_popup.h"
#include "game/social/chat/ui/message_list_item.h"
#include "game/social/clans/clan_icon.h"
#include "game/social/clans/emblem_click.h"
#include "game/social/clans/i_neighborhood_service.h"
#include "game/social/clans/neighborhood_messages.h"
#include "game/social/people/i_people_service.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/lists/scroll_helpers.h"

namespace Tidewell {

// The clan's chat: its name, the messages from the oldest to the newest, and a line to write in. Without a clan a lock
// covers it; a player removed from the clan sees the old clan's name and the one notice of the removal.
class ChatPopup final : public BaseUiElement<ChatPopupModel> {
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    _chatService = Session::Service::Get<IChatService>();
    _oldNeighborhoodId = Model()->GetOldNeighborhoodId();
    Ref<NeighborhoodModel> record = Model()->GetNeighborhoodModel();
    if (!record->IsValid() && _oldNeighborhoodId != 0) record = co_await Model()->GetOldNeighborhoodModel();
    if (!IsAlive()) co_return;
    EngineEvents() += ApplicationUtility::FrameEvent().Subscribe(this, &ChatPopup::KeepTheEndInSight);

    _locked = Model()->IsLocked();
    _lockPanel->SetActive(_locked);
    if (!record->IsValid()) {
      Log::Error("You are not in neighborhood.");
      SetupEmptyChat();
      co_return;
    }
    _clanName->SetText(record->Name().value_or(""));
    _clanIcon->SetLogo(record->LogoCode());
    // The emblem and the name beside it open the clan's popup: the player's own clan with its buttons, a clan left
    // behind only to look at.
    for (const Ref<Button>& button : {_clanButton, _clanNameButton})
      if (button)
        EngineEvents() += button->OnClick.Subscribe(
            this, [tapped = Weak<Button>(button), id = record->Id(), getOwn = Model()->GetNeighborhoodModel] {
              const Ref<Button> button = tapped.Lock();
              if (!button) return;
              const Ref<NeighborhoodModel> own = getOwn();
              OpenClanOfEmblem(id, !own || !own->IsValid() || own->Id() != id, button->Owner()->Position());
            });
    if (_oldNeighborhoodId != 0) {
      SetupEmptyChat();
      co_return;
    }
    FirstLoad().Forget();
    _chatService->StartLiveUpdate();
    EngineEvents() += _typeMessage->OnSubmit.Subscribe(this, &ChatPopup::OnInputSubmit);
    EngineEvents() += _typeMessage->OnValueChanged.Subscribe(this, &ChatPopup::OnInputUpdated);
    EngineEvents() += _sendButton->OnClick.Subscribe(this, &ChatPopup::OnSendClick);
    EngineEvents() += _scrollRect->OnValueChanged.Subscribe(this, &ChatPopup::OnScrollRectValueChanged);
    EngineEvents() += _scrollDownButton->OnClick.Subscribe(this, &ChatPopup::OnScrollDownClick);
    EngineEvents() +=
        _scrollConsumableRequestButton->OnClick.Subscribe(this, &ChatPopup::OnConsumableRequestScrollClick);
    EngineEvents() += _begButton->OnClick.Subscribe(this, &ChatPopup::OnBegClick);
    EngineEvents() += _chatService->RequestsChangedEvent().Subscribe(this, &ChatPopup::OnRequestsChanged);
    EngineEvents() += Message::Neighborhood::MessagesUpdatedMessage::Subscribe(this, &ChatPopup::OnRequestEndLearned);
    EngineEvents() += Message::Neighborhood::ConsumableRequest::Subscribe(this, &ChatPopup::OnRequestEndLearned);
    SetConsumableRequestTimer();
  }

  Task<> OnDestroyElement() override {
    if (_chatService) _chatService->StartBackgroundUpdate();
    _items.clear();
    _requestItems.clear();
    _drawn.clear();
    ReleaseTimer();
    return BaseUiElement::OnDestroyElement();
  }

  void OnModelUpdated() override {
    const Ref<ChatProxy> proxy = Model()->ChatProxy.Lock();
    const std::vector<Ref<ChatMessage>>* relayed = proxy ? proxy->GetLastMessages() : nullptr;
    const bool locked = Model()->IsLocked();
    _lockPanel->SetActive(locked);
    if (locked) Lock();
    if (locked || _oldNeighborhoodId != 0) {
      DrawKickedOutMessage(relayed ? *relayed : std::vector<Ref<ChatMessage>>()).Forget();
    } else {
      DrawMessages(relayed ? Undrawn(*relayed) : std::vector<Ref<ChatMessage>>()).Forget();
      SetConsumableRequestTimer();
    }
  }

  void SetupEmptyChat() {
    _typeMessage->SetInteractable(false);
    _sendButton->Owner()->SetActive(false);
    _scrollDownButton->Owner()->SetActive(false);
    _scrollConsumableRequestButton->Owner()->SetActive(false);
    _begButton->Owner()->SetActive(false);
    _offButton->Owner()->SetActive(false);
  }

  // The clan is left while its chat shows: what it shows stays, and neither the chat nor any of its lines takes input.
  void Lock() {
    if (std::exchange(_locked, true)) return;
    ReleaseTimer();
    SetupEmptyChat();
    for (const auto& [message, item] : _items)
      if (Alive(item))
        if (const auto model = item->Model()) model->UpdateModel();
  }

  // The wheel turns until the first messages have come, or polling has brought some.
  Task<> FirstLoad() {
    const Ref<SceneObject> wheel = _loadingWheelTemplate->Instantiate(_loadingWheelRoot);
    const auto loading = std::make_shared<bool>(true);
    const Ref<ChatProxy> proxy = Model()->ChatProxy.Lock();
    if (proxy) proxy->UpdateMessages([loading] { *loading = false; });
    co_await WaitUntil([&] { return !*loading || (proxy && !proxy->GetMessages().empty()); }, Token());
    if (proxy) co_await DrawMessages(Undrawn(proxy->GetMessages()));
    wheel->Destroy();
    co_await Delay(Seconds(1), Token());
    Layout::RebuildImmediate(_layoutGroup);
  }

  // Each notice relays every message the chat holds, the list itself: only those that came since the last look, and
  // are not drawn yet, go on, so that a poll costs what it brings and not what the chat holds.
  std::vector<Ref<ChatMessage>> Undrawn(std::span<const Ref<ChatMessage>> held) {
    std::vector<Ref<ChatMessage>> undrawn;
    for (const Ref<ChatMessage>& message : _held.Next(held).Items)
      if (message && !IsDrawn(message)) undrawn.push_back(message);
    return undrawn;
  }

  Task<> DrawMessages(std::vector<Ref<ChatMessage>> messages) {
    std::erase_if(messages, [this](const Ref<ChatMessage>& message) { return TrySkipMessage(message); });
    if (messages.empty()) co_return;
    BeginDrawing();
    Sort(messages, [](const Ref<ChatMessage>& message) { return message->CreationTime(); });
    // One item a frame; the last is laid out with the rest at once. Texts that fill in later keep the end in sight.
    for (size_t index = 0; index < messages.size(); ++index) {
      if (index > 0) co_await NextFrame(Token());
      if (TrySkipMessage(messages[index])) continue;  // Another walk may have drawn it meanwhile.
      DrawItem(messages[index]);
    }
    EndDrawing();
  }

  // The removal is told once, whether its notice came with the chat or stands in for one. A player who has just left
  // of their own will, and so waits to join again, is told that they left, not that they were removed.
  Task<> DrawKickedOutMessage(std::vector<Ref<ChatMessage>> messages) {
    if (std::exchange(_removalShown, true) ||
        std::ranges::any_of(_items, [this](const auto& entry) { return IsOwnRemovalNotice(entry.first); }))
      co_return;
    BeginDrawing();
    Ref<ChatMessage> notice;
    for (const Ref<ChatMessage>& message : messages)
      if (co_await IsKickedPlayerMessage(message) && (!notice || message->CreationTime() >= notice->CreationTime()))
        notice = message;
    if (!notice) {
      const auto clans = Session::Service::Get<INeighborhoodService>();
      const auto removal = New<TextMessage>();
      removal->LocaleKey = clans && clans->HasJoinPenalty() ? "chat.system.neighborhood.quit" : "clans.chat.kicked";
      removal->Target = Model()->PlayerId.CurrentId();
      removal->Type = std::string(MessageCodes::TYPE_SYSTEM);
      removal->LocaleParams.emplace()["player"] = Model()->PlayerId.CurrentId();
      notice = removal;
    }
    DrawItem(notice);
    EndDrawing();
  }

  Task<bool> IsKickedPlayerMessage(Ref<ChatMessage> message) {
    const auto text = As<TextMessage>(message);
    const Ref<ChatProxy> proxy = Model()->ChatProxy.Lock();
    if (!text || text->LocaleKey != "clans.chat.kicked" || text->Target.empty() || !proxy) co_return false;
    const Ref<IPlayer> player = co_await proxy->GetPlayer(text->Target).WithToken(Token());
    co_return player&& Model() -> PlayerId.Equals(player->Id());
  }

  bool IsOwnRemovalNotice(const Ref<ChatMessage>& message) const {
    const auto text = As<TextMessage>(message);
    return text && text->LocaleKey == "clans.chat.kicked" && !text->Target.empty() &&
           Model()->PlayerId.Equals(text->Target);
  }

  // A message is drawn once; the service passes every message it holds with each notice. The drawn ones are known by
  // their ids before their template is looked at, which reads the author's id from the player's state.
  bool TrySkipMessage(const Ref<ChatMessage>& message) const {
    return !message || IsDrawn(message) || !GetTargetTemplate(message);
  }

  bool IsDrawn(const Ref<ChatMessage>& message) const { return _drawn.contains(message->ServerId); }

  Ref<MessageListItem> GetTargetTemplate(const Ref<ChatMessage>& message) const {
    if (!message) return _systemItemTemplate;
    const std::string type = message->Type.value_or("");
    const bool isOwn = message->PlayerId && Model()->PlayerId.Equals(*message->PlayerId);
    if (type == MessageCodes::TYPE_TEXT) return isOwn ? _playerItemTemplate : _memberItemTemplate;
    if (type == MessageCodes::TYPE_CONSUMABLE_REQUEST)
      return isOwn ? _playerConsumablesRequestItem : _memberConsumablesRequestItem;
    if (type == MessageCodes::TYPE_JOIN_REQUEST) return _joinRequestItemTemplate;
    if (type == MessageCodes::TYPE_CHANGE_NICKNAME) return _nicknameChangedItem;
    if (Is<EmblemUnlockMessage>(message)) return _emblemUnlockItem;
    return _systemItemTemplate;
  }

  void DrawItem(const Ref<ChatMessage>& message) {
    const Ref<MessageListItem> item = Instantiate(GetTargetTemplate(message), _messagesRoot);
    const auto model = New<MessageListItemModel>();
    model->Message = message;
    model->PopupModel = Model();
    item->SetModel(model);
    _items.emplace_back(message, item);
    if (message->Type == MessageCodes::TYPE_CONSUMABLE_REQUEST) _requestItems.emplace_back(message, item);
    _drawn.emplace(message->ServerId, item);
    // Each item follows its own message: an update of the popup does not reach the items, only a change of theirs.
    RegisterItem(item, _messagesRoot);
  }

  // A poll changed these requests in place: their items show it, and the others are left alone.
  void OnRequestsChanged(const std::vector<Ref<ChatMessage>>& changed) {
    for (const Ref<ChatMessage>& message : changed) {
      const auto drawn = message ? _drawn.find(message->ServerId) : _drawn.end();
      if (drawn == _drawn.end() || !Alive(drawn->second)) continue;
      if (const auto model = drawn->second->Model()) model->UpdateModel();
    }
  }

  void BeginDrawing() {
    _messagesRootCanvasGroup->SetAlpha(0);
    _isQuickScrollAvailable = false;
  }

  void EndDrawing() {
    // Whatever the frame's layout has not reached yet is laid out now, once, before the list scrolls to its end.
    Layout::RebuildAllMarked();
    _contentHeight = _messagesRoot->GetRect()->Size().Y;
    _isAtEnd = true;
    _scrollRect->SetNormalizedPosition(Axis::Vertical, 0);
    _messagesRootCanvasGroup->SetAlpha(1);
    _isQuickScrollAvailable = true;
    _chatService->UpdateLastReadMessage();
  }

  void OnInputUpdated(const std::string& text) {
    if (std::string kept = RemoveExtraSpaces(text); kept != text) _typeMessage->SetTextWithoutNotify(std::move(kept));
  }

  void OnInputSubmit(const std::string& text) { TryToSend(text); }
  void OnSendClick() { TryToSend(_typeMessage->Text()); }

  void TryToSend(const std::string& text) {
    if (IsBlank(text)) return;
    if (const Ref<ChatProxy> proxy = Model()->ChatProxy.Lock()) proxy->SendMessage(text);
    _typeMessage->SetText("");
  }

  // A list at its end stays there while its last items grow, as a name that has come fills in a notice.
  void KeepTheEndInSight() {
    const float height = _messagesRoot->GetRect()->Size().Y;
    if (std::exchange(_contentHeight, height) != height && _isAtEnd)
      _scrollRect->SetNormalizedPosition(Axis::Vertical, 0);
  }

  void OnScrollRectValueChanged(Vector2 position) {
    // Only the player's scrolling moves the list away from its end, not the list growing under it.
    if (_messagesRoot->GetRect()->Size().Y == _contentHeight) _isAtEnd = position.Y <= 0.01f;
    const bool shows = position.Y > 0.15f && _isQuickScrollAvailable;
    if (_scrollDownButton->Owner()->IsActiveSelf() != shows) _scrollDownButton->Owner()->SetActive(shows);
    UpdateScrollConsumableRequest();
  }

  // Counts the help requests that have scrolled out of sight above, and remembers the nearest of them: those whose
  // place stands more than the distance rule above the top of the view, in the units the list is laid out in. The
  // items stand in the list in the order they were drawn, each below the one before, so those above come first.
  void UpdateScrollConsumableRequest() {
    const Ref<RectTransform> viewport = _scrollRect->Viewport();
    const Affine toView = viewport->Owner()->LocalToWorld().Inverse();
    const float top = viewport->LocalRect().Max().Y;
    const auto below = std::ranges::partition_point(_requestItems, [&](const auto& entry) {
      return top - toView.ApplyToPoint(entry.second->Owner()->Position()).Y < _overScreenDelta;
    });
    const auto count = static_cast<int>(below - _requestItems.begin());
    if (count > 0) _consumableRequestUpId = std::prev(below)->first->ServerId;
    _scrollConsumableRequestText->SetText(LocalizationUtility::ToGroupedString(count));
    _scrollConsumableRequestButton->Owner()->SetActive(count > 0);
  }

  void OnConsumableRequestScrollClick() {
    const auto found = std::ranges::find_if(_requestItems | std::views::reverse, [this](const auto& entry) {
      return entry.first->ServerId == _consumableRequestUpId;
    });
    if (found == (_requestItems | std::views::reverse).end()) return;
    if (const auto rect = found->second->Owner()->template GetComponent<RectTransform>())
      ScrollToTarget(_scrollRect, rect, 0.5f).Forget();
  }

  void OnScrollDownClick() {
    if (_items.empty()) return;
    if (const auto rect = _items.back().second->Owner()->GetComponent<RectTransform>())
      ScrollToTarget(_scrollRect, rect, 0.5f).Forget();
  }

  // The help request's button, and in its place while the last request runs, the time until it ends.
  void SetConsumableRequestTimer() {
    if (!IsAlive() || _locked) return;
    const Ref<ChatProxy> proxy = Model()->ChatProxy.Lock();
    if (!proxy || !proxy->CanRequestConsumables()) {
      _begButton->SetInteractable(false);
      return;
    }
    _begButton->SetInteractable(true);
    _lastConsumableRequestTime = proxy->GetLastConsumableRequestTime();
    ReleaseTimer();
    if (_lastConsumableRequestTime > ITimeService::Now()) {
      // It ends in the frame in which the clock reaches the request's end; a timer ends 1 ms short.
      _timer = Timer::Create(ITimeService::Until(_lastConsumableRequestTime) + 1ms, Repeat::No, AutoStart::No);
      _timerEvents += _timer->TickEvent.Subscribe(this, &ChatPopup::OnButtonConsumableRequestUpdate);
      _timerEvents += _timer->CompletedEvent.Subscribe(this, &ChatPopup::OnRequestTimerComplete);
      _timer->Start();
      OnButtonConsumableRequestUpdate();
      ButtonActive(_lastConsumableRequestTime <= ITimeService::Now());
    } else {
      ButtonActive(true);
    }
  }

  // A request just sent, or one the server still holds from before a restart, shows its time at once.
  void OnRequestEndLearned() {
    const Ref<ChatProxy> proxy = Model()->ChatProxy.Lock();
    if (proxy && proxy->GetLastConsumableRequestTime() != _lastConsumableRequestTime) SetConsumableRequestTimer();
  }

  void OnButtonConsumableRequestUpdate() {
    const TimeSpan left = _timer ? _timer->TimeLeft() : _lastConsumableRequestTime - ITimeService::Now();
    // With its units, as every other time left of the game: "12:35" alone could be minutes or hours.
    _offTimer->SetText(LocalizationUtility::Durations().ToLocalizedTimeString(std::max(TimeSpan(), left), 2, true));
  }

  void OnRequestTimerComplete() {
    ReleaseTimer();
    ButtonActive(true);
  }

  void ButtonActive(bool active) {
    if (!_begButton->IsInteractable()) return;
    _begButton->Owner()->SetActive(active);
    _offButton->Owner()->SetActive(!active);
  }

  void ReleaseTimer() {
    _timerEvents.Clear();
    if (const auto timer = std::exchange(_timer, nullptr)) timer->Release();
  }

  void OnBegClick() {
    _begButton->SetInteractable(false);
    ConsumableRequestProcess().Forget();
  }

  // The player picks the good in a popup of its own; as it closes, the button shows what holds.
  Task<> ConsumableRequestProcess() {
    const auto request = New<ConsumableRequestPopupModel>();
    request->OnHide = Bind(this, &ChatPopup::SetConsumableRequestTimer);
    request->OnRequest = [self = Weak<ChatPopup>(this)](Ref<ItemConsumableConfig> consumable, int32_t amount) {
      const Ref<ChatPopup> popup = self.Lock();
      const Ref<ChatProxy> proxy = popup ? popup->Model()->ChatProxy.Lock() : nullptr;
      if (proxy && proxy->StartConsumableRequest(std::move(consumable), amount) && popup->IsAlive())
        popup->_begButton->SetInteractable(false);
    };
    co_await ShowElementCommand(request, true).Execute();
    Message::Other::Event::Publish("ChatEvent.REQUEST_CREATED");
  }

  Ref<TextTarget> _clanName;
  Ref<ClanIcon> _clanIcon;
  Ref<Button> _clanButton;
  Ref<Button> _clanNameButton;
  Ref<Button> _sendButton;
  Ref<Button> _begButton;
  Ref<Button> _offButton;
  Ref<TextTarget> _offTimer;
  Ref<InputField> _typeMessage;
  Ref<MessageListItem> _systemItemTemplate;
  Ref<MessageListItem> _playerItemTemplate;
  Ref<MessageListItem> _memberItemTemplate;
  Ref<MessageListItem> _joinRequestItemTemplate;
  Ref<MessageListItem> _playerConsumablesRequestItem;
  Ref<MessageListItem> _memberConsumablesRequestItem;
  Ref<MessageListItem> _nicknameChangedItem;
  Ref<MessageListItem> _emblemUnlockItem;
  Ref<SceneObject> _messagesRoot;
  Ref<CanvasGroup> _messagesRootCanvasGroup;
  Ref<ScrollRect> _scrollRect;
  Ref<SceneObject> _layoutGroup;
  Ref<SceneObject> _lockPanel;
  Ref<SceneObject> _loadingWheelTemplate;
  Ref<SceneObject> _loadingWheelRoot;
  Ref<Button> _scrollDownButton;
  Ref<Button> _scrollConsumableRequestButton;
  Ref<TextTarget> _scrollConsumableRequestText;
  float _overScreenDelta = -10;

  Ref<IChatService> _chatService;
  std::vector<std::pair<Ref<ChatMessage>, Ref<MessageListItem>>> _items;         // In the order they were drawn.
  std::vector<std::pair<Ref<ChatMessage>, Ref<MessageListItem>>> _requestItems;  // The help requests among them.
  std::unordered_map<int64_t, Ref<MessageListItem>> _drawn;                      // By their messages' server ids.
  ListTail<Ref<ChatMessage>> _held;                                              // The chat's messages, as looked at.
  int64_t _oldNeighborhoodId = 0;
  DateTime _lastConsumableRequestTime;
  Ref<Timer> _timer;
  Subscriptions _timerEvents;
  int64_t _consumableRequestUpId = 0;  // The request that the jump goes to, by its server id.
  bool _isQuickScrollAvailable = false;
  bool _isAtEnd = false;
  float _contentHeight = 0;
  bool _removalShown = false;
  bool _locked = false;

  STORED(ChatPopup, BaseUiElement, _clanName, _clanIcon, _clanButton, _clanNameButton, _sendButton, _begButton,
         _offButton, _offTimer, _typeMessage, _systemItemTemplate, _playerItemTemplate, _memberItemTemplate,
         _joinRequestItemTemplate, _playerConsumablesRequestItem, _memberConsumablesRequestItem, _nicknameChangedItem,
         _emblemUnlockItem, _messagesRoot, _messagesRootCanvasGroup, _scrollRect, _layoutGroup, _lockPanel,
         _loadingWheelTemplate, _loadingWheelRoot, _scrollDownButton, _scrollConsumableRequestButton,
         _scrollConsumableRequestText, _overScreenDelta);
};
REGISTER_STORED(ChatPopup);

}  // namespace Tidewell
