/*
 * Links the chat popup to the chat, clan, people and localization services and to the player's
 * state. OnConstructed builds the model and its presenter, so it has to run before the popup is
 * shown or updated. The popup reads through callbacks stored in the model, while its actions come
 * back to the proxy, which turns them into commands or service calls. New messages travel the
 * other way: the chat service's event reaches NewMessagesGot, which refreshes the popup while the
 * batch can still be read.
 */
#include "game/social/chat/ui/chat_proxy.h"

#include <algorithm>

#include "game/profile/models/update_model_command.h"
#include "game/profile/state/state_model.h"
#include "game/services/localization/i_localization_service.h"
#include "game/social/chat/commands/chat_commands.h"
#include "game/social/chat/i_chat_service.h"
#include "game/social/chat/messages/chat_messages.h"
#include "game/social/clans/i_neighborhood_service.h"
#include "game/social/people/i_people_service.h"
#include "game/ui/framework/presenters/base_ui_element_presenter.h"

namespace Tidewell {
namespace {

// Runs a command and calls back as it ends; without a failure callback a failure is left to be reported. The failure
// callback hears of a cancellation too, which still ends the task as cancelled.
Task<> AwaitThen(Task<> task, std::function<void()> onSuccess, std::function<void(std::exception_ptr)> onFailure) {
  try {
    co_await std::move(task);
  } catch (...) {
    if (!onFailure) throw;
    onFailure(std::current_exception());
    if (IsCancellation(std::current_exception())) throw;
    co_return;
  }
  // Called outside the try, so an exception thrown by `onSuccess` itself is not passed to
  // `onFailure` but ends the task as failed.
  if (onSuccess) onSuccess();
}

}  // namespace

// An unset callback, a null clan and an invalid one all count as locked.
bool ChatPopupModel::IsLocked() const {
  const Ref<NeighborhoodModel> clan = GetNeighborhoodModel ? GetNeighborhoodModel() : nullptr;
  return !clan || !clan->IsValid();
}

// `_playerId` is declared first in the class and so is initialized first, reading `stateModel`
// before the last initializer moves it away. Declaring it after `_stateModel` would make it read
// an emptied reference.
ChatProxy::ChatProxy(Ref<INeighborhoodService> neighborhoodService, Ref<IChatService> chatService,
                     Ref<IPeopleService> peopleService, Ref<ILocalizationService> localizationService,
                     Ref<IStateModel> stateModel)
    : _playerId(stateModel->GetPlayerId()),
      _neighborhoodService(std::move(neighborhoodService)),
      _chatService(std::move(chatService)),
      _localizationService(std::move(localizationService)),
      _peopleService(std::move(peopleService)),
      _stateModel(std::move(stateModel)) {}

void ChatProxy::OnConstructed() {
  _popupModel = CreateModel();
  _popupPresenter = New<SimpleUiElementPresenter<ChatPopupModel>>(_popupModel);
  // Subscribed last, because the handler uses the presenter created just above.
  if (_chatService) _newMessages = _chatService->NewMessagesEvent().Subscribe(this, &ChatProxy::NewMessagesGot);
}

Ref<ChatPopupModel> ChatProxy::CreateModel() {
  const auto model = New<ChatPopupModel>(_playerId);
  // The proxy owns the model, so the model refers back weakly; a strong reference here would keep
  // both alive in a cycle.
  const Weak<ChatProxy> self(this);
  model->GetNeighborhoodModel = [clans = _neighborhoodService] {
    const Ref<NeighborhoodModel> clan = clans ? clans->GetNeighborhoodModel() : nullptr;
    return clan ? clan : New<NeighborhoodModel>();
  };
  model->GetOldNeighborhoodModel = [self]() -> Task<Ref<NeighborhoodModel>> {
    const Ref<ChatProxy> proxy = self.Lock();
    return proxy ? proxy->GetOldNeighborhoodModel()
                 : Task<Ref<NeighborhoodModel>>::FromResult(New<NeighborhoodModel>());
  };
  model->HasActiveRequest = [chat = _chatService] { return chat && chat->HasActiveConsumableRequest(); };
  model->GetOldNeighborhoodId = [state = _stateModel] { return state->OldNeighborhoodId(); };
  model->ChatProxy = self;
  return model;
}

void ChatProxy::ShowPopup() { _popupPresenter->ShowTarget(); }

void ChatProxy::UpdatePopup() { _popupPresenter->UpdateTarget(); }

void ChatProxy::NewMessagesGot(const std::vector<Ref<ChatMessage>>& messages) {
  _lastNewMessages = &messages;
  try {
    UpdatePopup();
  } catch (...) {
    // The pointer refers to the caller's vector, so it must be cleared on a throw as well, or
    // GetLastMessages would hand out a batch that may be gone.
    _lastNewMessages = nullptr;
    throw;
  }
  _lastNewMessages = nullptr;
}

std::span<const Ref<ChatMessage>> ChatProxy::GetMessages() const { return _chatService->Messages(); }

void ChatProxy::UpdateMessages(std::function<void()> onSuccess) {
  AwaitThen(RequestChatMessagesCommand().Execute(), std::move(onSuccess), nullptr).Forget();
}

void ChatProxy::SendMessage(std::string text) {
  // The coroutine takes both the closure and the text by value, which keeps them in its frame
  // after SendMessage returns. The command is a temporary of the awaiting expression and lives
  // until the send ends.
  [](this auto,
     std::string message) -> Task<> { co_await SendChatMessageCommand(message).Execute(); }(std::move(text)).Forget();
}

void ChatProxy::Accept(Ref<JoinRequestMessage> request) {
  ReactOnJoinRequestCommand(std::move(request), true).Execute().Forget();
}

void ChatProxy::Decline(Ref<JoinRequestMessage> request) {
  ReactOnJoinRequestCommand(std::move(request), false).Execute().Forget();
}

void ChatProxy::Help(Ref<ConsumableRequestMessage> request, std::function<void()> onSuccess,
                     std::function<void(std::exception_ptr)> onFailure) {
  AwaitThen(GiveConsumablesCommand(std::move(request)).Execute(), std::move(onSuccess), std::move(onFailure)).Forget();
}

// The `::Tidewell::` prefix picks the free function; the bare name would find this method and
// recurse without end.
bool ChatProxy::IsGiftUnderWay(int64_t requestId) const { return ::Tidewell::IsGiftUnderWay(requestId); }

bool ChatProxy::IsGiftHeld(int64_t requestId) const { return ::Tidewell::IsGiftHeld(requestId); }

// Unlike Help, this hands the task to the caller, who awaits it and receives its failure.
Task<> ChatProxy::Take(Ref<ConsumableRequestMessage> request) {
  return TakeConsumablesCommand(std::move(request)).Execute();
}

Task<> ChatProxy::ChangeNickname(Ref<NicknameChangedMessage> message) {
  const Ref<IPlayer> author = co_await GetPlayer(message->PlayerId.value_or(""));
  // With a change from "Ann" to "Bea", an author still known as "Ann" becomes "Bea", while one
  // already known as "Cy" is left alone.
  if (author && author->FirstName() == message->OldNickname && message->NewNickname)
    author->SetFirstName(*message->NewNickname);
}

std::string ChatProxy::GetLocalized(const std::string& key) const { return _localizationService->GetLocalized(key); }

Task<Ref<IPlayer>> ChatProxy::GetPlayer(std::string playerId) const { return _peopleService->GetPlayerAsync(playerId); }

bool ChatProxy::CanRequestConsumables() const { return !_chatService->HasActiveConsumableRequest(); }

bool ChatProxy::StartConsumableRequest(Ref<ItemConsumableConfig> consumable, int32_t amount) {
  return _chatService->StartConsumableRequest(std::move(consumable), amount);
}

DateTime ChatProxy::GetLastConsumableRequestTime() const {
  // An end time held in the state wins over the chat's requests; the epoch or earlier means that
  // none is stored.
  if (const DateTime stored = _stateModel->NeighborhoodRequestEndTime(); stored > DateTime::UnixEpoch()) return stored;
  // Only the requests that came since the last look are read, unless the list changed otherwise.
  const auto look = _requestsRead.Next(_chatService->Requests());
  // After a whole reread the old maximum may come from a request no longer listed, so it starts
  // again from 0. Otherwise it carries over: with 500 kept, a new own request ending at 300 leaves
  // 500.
  if (look.Whole) _latestOwnRequestEnd = 0;
  const std::string current = _playerId.CurrentId();
  for (const Ref<ChatMessage>& message : look.Items)
    if (const auto request = As<ConsumableRequestMessage>(message); request && message->PlayerId == current)
      _latestOwnRequestEnd = std::max(_latestOwnRequestEnd, request->RequestEndTime);
  // With no request of the player's own found, 0 yields the Unix epoch.
  return DateTime::FromUnixSeconds(_latestOwnRequestEnd);
}

Task<Ref<NeighborhoodModel>> ChatProxy::GetOldNeighborhoodModel() {
  const Ref<NeighborhoodModel> current = _neighborhoodService->GetNeighborhoodModel();
  const int64_t oldId = _stateModel->OldNeighborhoodId();
  // With no old clan recorded, or with a valid current one, there is no removal to tell of:
  // listeners still get the current clan, and the caller gets an empty model.
  if (oldId == 0 || (current && current->IsValid())) {
    ChatAccessUpdated.Invoke(current ? current : New<NeighborhoodModel>());
    co_return New<NeighborhoodModel>();
  }
  Ref<NeighborhoodModel> old = co_await _neighborhoodService->GetNeighborhood(oldId);
  // The id is cleared only after the record has arrived. If the fetch throws, the id stays and a
  // later call can ask again; once it is 0, later calls take the early branch above.
  co_await UpdateModelCommand<IStateModel>([](const Ref<IStateModel>& state) {
    state->SetOldNeighborhoodId(0);
  }).Execute();
  // Read anew, since the clan may have changed during the two awaits.
  const Ref<NeighborhoodModel> now = _neighborhoodService->GetNeighborhoodModel();
  ChatAccessUpdated.Invoke(now ? now : New<NeighborhoodModel>());
  co_return old;
}

void ChatProxy::Dispose() {
  // The presenter is still null if OnConstructed has not run.
  if (_popupPresenter) _popupPresenter->Dispose();
  _newMessages = {};
}

}  // namespace Tidewell
