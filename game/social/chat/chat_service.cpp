#include "game/social/chat/chat_service.h"

#include <algorithm>
#include <ranges>
#include <unordered_map>
#include <unordered_set>

#include "base/async/scope_guard.h"
#include "base/bytes/digest.h"
#include "base/diagnostics/errors.h"
#include "base/text/format.h"
#include "base/text/text.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/network/channels/timer_request_sender.h"
#include "game/network/requests/uri.h"
#include "game/network/transport/response_checks.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/player_id.h"
#include "game/profile/state/state_messages.h"
#include "game/profile/state/state_model.h"
#include "game/regatta/regatta_extension.h"
#include "game/regatta/regatta_messages.h"
#include "game/social/chat/commands/chat_commands.h"
#include "game/social/chat/messages/chat_data.h"
#include "game/social/chat/messages/chat_messages.h"
#include "game/social/chat/messages/message_parsing.h"
#include "game/social/chat/server/chat_server_commands.h"
#include "game/social/clans/i_neighborhood_service.h"
#include "game/social/clans/neighborhood_commands.h"
#include "game/social/clans/neighborhood_config.h"
#include "game/social/clans/neighborhood_messages.h"
#include "game/social/clans/neighborhood_model.h"
#include "game/social/people/i_people_service.h"

namespace Tidewell {
namespace {

constexpr std::string_view KickedKey = "clans.chat.kicked";
constexpr std::string_view CollectedKey = "clans.chat.collect.after";

// A member's notice that they collected a good closes their earlier requests for it: those it closes.
std::vector<Ref<ChatMessage>> CloseCollectedRequests(const std::vector<Ref<ChatMessage>>& requests,
                                                     const std::vector<Ref<ChatMessage>>& batch) {
  std::vector<Ref<ChatMessage>> closed;
  for (const Ref<ChatMessage>& message : batch) {
    const auto notice = As<TextMessage>(message);
    if (!notice || notice->LocaleKey != CollectedKey || !notice->PlayerId || !notice->LocaleParams) continue;
    const auto resource = notice->LocaleParams->find("resource");
    if (resource == notice->LocaleParams->end()) continue;
    for (const Ref<ChatMessage>& held : requests)
      if (const auto request = As<ConsumableRequestMessage>(held);
          request && !request->Closed && request->ServerId < notice->ServerId &&
          request->PlayerId == notice->PlayerId && resource->second == "consumable." + request->Consumable + ".name") {
        request->Closed = true;
        closed.push_back(held);
      }
  }
  return closed;
}

bool IsRequest(const Ref<ChatMessage>& message) {
  return Is<ConsumableRequestMessage>(message) || Is<JoinRequestMessage>(message);
}

// What the item of a request shows of it, to tell which requests a poll changed.
struct RequestMarks {
  int32_t Helpers = 0;
  bool Closed = false;
  bool Canceled = false;

  bool operator==(const RequestMarks&) const = default;
};

RequestMarks MarksOf(const ChatMessage& message) {
  if (const auto* help = dynamic_cast<const ConsumableRequestMessage*>(&message))
    return {.Helpers = help->HelpersCount(), .Closed = help->Closed};
  if (const auto* join = dynamic_cast<const JoinRequestMessage*>(&message)) return {.Canceled = join->Canceled};
  return {};
}

// A text key with its parameters, as the chat reads it back.
std::string KeyWithParameters(const std::string& key, const OrderedMap<std::string, std::string>& parameters) {
  RequestParameters values;
  for (const auto& [name, value] : parameters) values[name] = value;
  return UriUtility::BuildRequestUri(key, values);
}

Task<> WriteRequestedNeighborhoodId(int64_t id) {
  return UpdateModelCommand<IStateModel>([id](const Ref<IStateModel>& state) { state->SetRequestedNeighborhoodId(id); })
      .Execute();
}

// Only the server's acknowledgment says that it counted the gift: a refusal (the request is full or gone, the giver no
// member), or a page that is not its answer, is no gift made.
void ReadGiftAnswer(const std::string& answer) {
  if (RequestExtensions::IsAcknowledgment(answer)) return;
  if (const auto refusal = RequestExtensions::TryGetErrorDetails(answer)) {
    if (refusal->Error == Server::HelpChatCommand::Full) throw ChatGiftRefused(ChatGiftRefused::Reason::Full);
    if (refusal->Error == Server::HelpChatCommand::Gone) throw ChatGiftRefused(ChatGiftRefused::Reason::Gone);
    if (refusal->Error == Server::HelpChatCommand::NotMember) throw ChatGiftRefused(ChatGiftRefused::Reason::NotMember);
  }
  throw Error("The chat server did not take the gift: " + answer.substr(0, 80));
}

}  // namespace

Task<> ChatService::OnRun() {
  _neighborhoodService = co_await Session::Service::RunAndGet<INeighborhoodService>();
  _peopleService = co_await Session::Service::RunAndGet<IPeopleService>();
  const Ref<IProfileService> profile = co_await Session::Service::RunAndGet<IProfileService>();
  _timeService = co_await Session::Service::RunAndGet<ITimeService>();
  _stateModel = profile->GetModel<IStateModel>();
  ClearMessages();
  _neighborhoodChanged =
      _neighborhoodService->NeighborhoodChangedEvent().Subscribe(this, &ChatService::OnNeighborhoodChanged);

  _chatRequestSender = New<TimerRequestSender>(Milliseconds(_syncTimeout));
  _chatRequestSender->Start();
  if (_neighborhoodService->IsPlayerInNeighborhood()) {
    StartBackgroundUpdate();
    LoadLastReadMessageTime();
  } else {
    StartJoinUpdate();
    _joinMessageDisposable = Message::Neighborhood::Joined::Subscribe(this, [this] {
      StartBackgroundUpdate();
      LoadLastReadMessageTime();
    });
  }

  _compositeDisposable += Message::State::PlayerNicknameChanged::Subscribe(
      this, [this](const Message::State::PlayerNicknameChanged& change) {
        SendNicknameChangedReport(change.OldName, change.NewName).Forget();
      });
  _compositeDisposable +=
      Message::Regatta::RegattaEnd::Subscribe(this, [this](const Message::Regatta::RegattaEnd& end) {
        if (end.Place == 1) OnRegattaFirstPlace().Forget();
      });
  _compositeDisposable += Message::Neighborhood::Quit::Subscribe(this, [this] {
    StartJoinUpdate();
    ClearMessages();
  });
  _compositeDisposable += Message::Neighborhood::Created::Subscribe(this, [this] {
    SetUnreadMessagesCount(0);
    StartBackgroundUpdate();
  });
}

void ChatService::OnRelease() {
  _compositeDisposable.Clear();
  _neighborhoodChanged = {};
  if (_chatRequestSender) _chatRequestSender->Dispose();
  _chatRequestSender = nullptr;
  _joinMessageDisposable = {};
  ClearMessages();
  _neighborhoodService = nullptr;
  _peopleService = nullptr;
  _lastConsumableRequest = nullptr;
}

void ChatService::HoldMessages(const std::vector<Ref<ChatMessage>>& batch) {
  _messages.insert(_messages.end(), batch.begin(), batch.end());
  for (const Ref<ChatMessage>& message : batch)
    if (IsRequest(message)) _requests.push_back(message);
}

void ChatService::ForgetMessage(Ref<ChatMessage> message) {
  std::erase(_messages, message);
  std::erase(_requests, message);
}

void ChatService::ClearMessages() {
  _messages.clear();
  _requests.clear();
}

void ChatService::SetUnreadMessagesCount(int count) {
  if (count == _unreadMessagesCount) return;
  _unreadMessagesCount = count;
  _unreadMessageCountChangedEvent.Invoke();
}

int64_t ChatService::GetNeighborhoodId() const {
  const auto clan = _neighborhoodService ? _neighborhoodService->GetNeighborhoodModel() : nullptr;
  return clan ? clan->Id() : 0;
}

bool ChatService::IsInValidNeighborhood() const {
  return _neighborhoodService && _neighborhoodService->GetNeighborhoodModel() &&
         _neighborhoodService->GetNeighborhoodModel()->IsValid();
}

void ChatService::LoadLastReadMessageTime() { _lastReadMessageTime = _stateModel->LastReadMessageTime(); }

// Each mode hands the sender its own passes; a pass holds the service weakly, since the service owns the sender.
void ChatService::StartJoinUpdate() {
  _chatRequestSender->UpdateRequestHandlers(std::vector<TimerRequestSender::TaskHandler>{
      [self = Weak<ChatService>(this)] { return self.Lock() ? self.Lock()->UpdateJoinRequestResponse() : Task<>(); }});
}

// Held gifts are settled here too, so that one left by a lost answer or by the end of the last game is settled
// without the chat being opened.
void ChatService::StartBackgroundUpdate() {
  const Weak<ChatService> self(this);
  _chatRequestSender->UpdateRequestHandlers(std::vector<TimerRequestSender::TaskHandler>{
      [self] { return self.Lock() ? self.Lock()->UpdateMessagesCount() : Task<>(); },
      [self] { return self.Lock() ? self.Lock()->UpdateJoinRequestResponse() : Task<>(); },
      [self] { return self.Lock() ? self.Lock()->UpdateHeldGifts() : Task<>(); }});
}

void ChatService::StartLiveUpdate() {
  const Weak<ChatService> self(this);
  _chatRequestSender->UpdateRequestHandlers(std::vector<TimerRequestSender::TaskHandler>{
      [self] { return self.Lock() ? self.Lock()->UpdateMessages() : Task<>(); },
      [self] { return self.Lock() ? self.Lock()->UpdateRequests() : Task<>(); }});
}

Task<> ChatService::UpdateMessagesCount() {
  // A join switches to counting before the clan's record has come: until then there is no clan whose chat to count.
  if (!IsInValidNeighborhood()) co_return;
  const std::string reply =
      co_await Server::GetChatMessagesCountCommand(GetNeighborhoodId(), _lastReadMessageTime).Execute();
  if (reply.empty()) co_return;
  const auto count = ParseInteger(Trim(reply));
  if (!count || *count < INT32_MIN || *count > INT32_MAX) throw FormatError("The unread count is no number: " + reply);
  if (*count >= 1) SetUnreadMessagesCount(static_cast<int>(*count));
}

Task<> ChatService::UpdateJoinRequestResponse() {
  if (_stateModel->RequestedNeighborhoodId() == 0) co_return;
  if (IsInValidNeighborhood()) {
    CancelJoinRequest().Forget();
    co_return;
  }
  const std::string reply = co_await RequestJoinRequest();
  if (reply.empty()) {
    CancelJoinRequest().Forget();
    co_return;
  }
  const Json request = Json::Parse(reply);
  if (!request.IsObject()) throw FormatError("The join request is no object");
  // Accepted: the join runs until the clan's change clears the request; a pass meanwhile starts it again.
  if (const int64_t requested = _stateModel->RequestedNeighborhoodId(); request.Contains("accepter") && requested != 0)
    Neighborhood::JoinNeighborhoodCommand{.NeighborhoodId = requested,
                                          .AccepterId = request.Get<std::string>("accepter")}
        .Execute()
        .Forget();
  Message::Neighborhood::MessagesUpdatedMessage::Publish();
}

Task<std::string> ChatService::RequestJoinRequest() {
  const PlayerId player = _stateModel->GetPlayerId();
  const int64_t requested = _stateModel->RequestedNeighborhoodId();
  std::string reply = co_await Server::GetJoinRequestChatCommand(requested, player.CurrentId()).Execute();
  if (const std::string old = player.OldId(); !old.empty() && reply.empty())
    reply = co_await Server::GetJoinRequestChatCommand(requested, old).Execute();
  co_return reply;
}

Task<> ChatService::CancelJoinRequest() {
  co_await Server::RemoveJoinRequestChatCommand(_stateModel->RequestedNeighborhoodId()).Execute();
  co_await WriteRequestedNeighborhoodId(0);
}

Task<> ChatService::UpdateMessages() {
  if (!IsInValidNeighborhood()) {
    ClearMessages();
    co_return;
  }
  if (_messages.empty()) {
    co_await RequestAllMessages();
    // The first messages of a chat that was empty reach an open chat as any new ones do.
    if (!_messages.empty()) _newMessagesEvent.Invoke(_messages);
  } else {
    co_await RequestNewMessages();
  }
  Message::Neighborhood::MessagesUpdatedMessage::Publish();
}

Task<> ChatService::RequestAllMessages() {
  const std::string reply = co_await Server::GetAllChatCommand(GetNeighborhoodId()).Execute();
  std::vector<Ref<ChatMessage>> messages = MessageParsing::ParseMessages(reply);
  ClearMessages();
  HoldMessages(messages);
  CloseCollectedRequests(_requests, _messages);
}

Task<std::vector<Ref<ChatMessage>>> ChatService::RequestNewMessages() {
  const int64_t from = _messages.empty() ? 0 : _messages.back()->ServerId;
  const std::string reply = co_await Server::GetNewChatCommand(GetNeighborhoodId(), from).Execute();

  // Two polls that overlap bring the same messages: a message is held once. Those held after `from` stand at the end;
  // a message at or before it, which the server should not send, is looked for among all.
  const auto after = std::ranges::find_if(_messages | std::views::reverse, [from](const Ref<ChatMessage>& held) {
                       return held->ServerId <= from;
                     }).base();
  std::vector<Ref<ChatMessage>> batch;
  for (Ref<ChatMessage>& message : MessageParsing::ParseMessages(reply)) {
    const int64_t id = message->ServerId;
    if (std::none_of(id > from ? after : _messages.begin(), _messages.end(),
                     [id](const Ref<ChatMessage>& held) { return held->ServerId == id; }))
      batch.push_back(std::move(message));
  }
  HoldMessages(batch);
  const std::vector<Ref<ChatMessage>> closed = CloseCollectedRequests(_requests, batch);
  if (!batch.empty()) _newMessagesEvent.Invoke(_messages);
  if (!closed.empty()) _requestsChangedEvent.Invoke(closed);

  for (const Ref<ChatMessage>& message : batch) {
    const auto text = As<TextMessage>(message);
    if (!text || text->LocaleKey != KickedKey || text->Target.empty()) continue;
    const Ref<IPlayer> player = co_await _peopleService->GetPlayerAsync(text->Target);
    if (player && _stateModel->GetPlayerId().Equals(player->Id())) _isRemoved = true;
    if (_neighborhoodService) _neighborhoodService->CheckNeighborKicked(player);
  }
  co_return batch;
}

Task<> ChatService::UpdateRequests() {
  // A player just removed may read the old clan's chat, but no longer its requests.
  if (!IsInValidNeighborhood() || _isRemoved) co_return;
  // The help requests held before the server was asked: one of them that it does not list has closed. One that a poll
  // brings meanwhile may be newer than the answer.
  std::vector<Ref<ConsumableRequestMessage>> unlistedHelp;
  for (const Ref<ChatMessage>& message : _requests)
    if (auto help = As<ConsumableRequestMessage>(message); help && !help->Closed) unlistedHelp.push_back(help);
  const std::string reply = co_await RequestConsumableRequests();
  if (reply.empty()) co_return;

  std::vector<Ref<JoinRequestMessage>> unlisted;
  for (const Ref<ChatMessage>& message : _requests)
    if (auto join = As<JoinRequestMessage>(message)) unlisted.push_back(join);
  // What the requests showed before this pass, to tell the open chat only of those it changed.
  std::unordered_map<Ref<ChatMessage>, RequestMarks> before;
  for (const Ref<ChatMessage>& request : _requests) before.emplace(request, MarksOf(*request));

  const std::vector<Ref<ChatMessage>> listed = ParseRequests(reply);
  co_await LearnOwnRequest(listed);
  // Before the held requests take the server's helpers.
  co_await SettleHeldGifts(listed);
  std::unordered_map<int64_t, Ref<ConsumableRequestMessage>> heldHelp;
  for (const Ref<ChatMessage>& message : _requests)
    if (auto help = As<ConsumableRequestMessage>(message)) heldHelp.emplace(help->ServerId, help);
  std::unordered_set<int64_t> listedHelp;
  std::unordered_set<int64_t> listedJoins;
  for (const Ref<ChatMessage>& parsed : listed) {
    const int64_t id = parsed->ServerId;
    if (const auto request = As<ConsumableRequestMessage>(parsed)) {
      listedHelp.insert(id);
      const auto held = heldHelp.find(id);
      if (held != heldHelp.end() && held->second->HelpersCount() != request->HelpersCount())
        held->second->Helpers = request->Helpers;
    } else if (Is<JoinRequestMessage>(parsed)) {
      listedJoins.insert(id);
    }
  }
  for (const Ref<JoinRequestMessage>& join : unlisted)
    if (!listedJoins.contains(join->ServerId)) join->Canceled = true;
  for (const Ref<ConsumableRequestMessage>& help : unlistedHelp)
    if (!listedHelp.contains(help->ServerId)) help->Closed = true;

  // A request that came during the pass may have been drawn before the pass changed it.
  std::vector<Ref<ChatMessage>> changed;
  for (const Ref<ChatMessage>& request : _requests) {
    const auto known = before.find(request);
    const RequestMarks now = MarksOf(*request);
    if (known == before.end() ? now != RequestMarks{} : now != known->second) changed.push_back(request);
  }
  if (!changed.empty()) _requestsChangedEvent.Invoke(changed);
  Message::Neighborhood::MessagesUpdatedMessage::Publish();
}

// The same reply reads as the same requests, which nobody changes: the list of the last reply serves again.
const std::vector<Ref<ChatMessage>>& ChatService::ParseRequests(const std::string& reply) {
  if (reply != _requestsReply) {
    _listedRequests = MessageParsing::ParseMessages(reply);
    _requestsReply = reply;
  }
  return _listedRequests;
}

Task<> ChatService::UpdateHeldGifts() {
  if (!IsInValidNeighborhood() || _isRemoved || !HasHeldGiftsToSettle()) co_return;
  const std::string reply = co_await RequestConsumableRequests();
  if (reply.empty()) co_return;
  co_await SettleHeldGifts(MessageParsing::ParseMessages(reply));
}

void ChatService::UpdateLastReadMessage() {
  if (_messages.empty()) return;
  _lastReadMessageTime = _messages.back()->CreationTime();
  SetUnreadMessagesCount(0);
  UpdateModelCommand<IStateModel>(
      [self = Ref(this)](const Ref<IStateModel>& state) { state->SetLastReadMessageTime(self->_lastReadMessageTime); })
      .Execute()
      .Forget();
}

void ChatService::OnNeighborhoodChanged(const Ref<NeighborhoodModel>& model) {
  _isRemoved = false;
  if (model && model->IsValid()) {
    StartBackgroundUpdate();
    if (_stateModel->RequestedNeighborhoodId() != 0) {
      CancelJoinRequest().Forget();
      WriteRequestedNeighborhoodId(0).Forget();
    }
    return;
  }
  StartJoinUpdate();
  LeaveNeighborhood().Forget();
}

Task<> ChatService::LeaveNeighborhood() {
  const Task<> removal = RemoveConsumableRequests();
  // The old clan's messages go as soon as the removals have taken their list.
  ClearMessages();
  co_await removal;
}

Task<> ChatService::RemoveMessage(int64_t messageId) {
  co_await Server::RemoveChatCommand(messageId).Execute();
  const auto found =
      std::ranges::find_if(_messages, [messageId](const Ref<ChatMessage>& m) { return m->ServerId == messageId; });
  if (found != _messages.end()) ForgetMessage(*found);
}

// Every request leaves the list; the server is asked to remove only the player's own, as only their author may.
Task<> ChatService::RemoveConsumableRequests() {
  std::vector<Ref<ConsumableRequestMessage>> requests;
  for (const Ref<ChatMessage>& message : _requests)
    if (auto request = As<ConsumableRequestMessage>(message)) requests.push_back(request);
  const PlayerId player = _stateModel->GetPlayerId();
  for (const Ref<ConsumableRequestMessage>& request : requests) {
    ForgetMessage(request);
    if (request->PlayerId && player.Equals(*request->PlayerId))
      co_await Server::RemoveChatCommand(request->ServerId).Execute();
  }
}

Task<> ChatService::Add(int64_t neighborhoodId, Json data, std::string uniqueId) {
  co_await Server::AddChatCommand(neighborhoodId, std::move(data), std::move(uniqueId)).Execute();
}

Task<> ChatService::SendTextMessage(std::string text) {
  const std::u32string characters = DecodeUtf8(text);
  if (characters.size() > static_cast<size_t>(_maxMessageLenght))
    text = EncodeUtf8(std::u32string_view(characters).substr(0, _maxMessageLenght));
  const int64_t id = GetNeighborhoodId();
  co_await Add(id, ChatData::PlayerText(MessageParsing::PrepareText(text), id), NewSendId());
}

// A line or a gift is sent again when its answer was lost on the way, after the server may have taken it: the server
// takes one of each id. The player's id is hashed, for an id of any length must fit the server's 200 characters.
std::string ChatService::NewSendId() {
  return Format("{}send_{}_{}", Md5Hex(_stateModel->CurrentId()).substr(0, 16), ITimeService::Now().UnixMilliseconds(),
                ++_sends);
}

Task<> ChatService::SendCreatedNeighborhoodReport() {
  const int64_t id = GetNeighborhoodId();
  co_await Add(id, ChatData::SystemNotice(id, "chat.system.neighborhood.create", "playerName"));
}

Task<> ChatService::SendJoinedNeighborhoodReport() {
  const int64_t id = GetNeighborhoodId();
  co_await Add(
      id, ChatData::AddedPlayerNotice(id, "chat.system.neighborhood.joined", "playerName", _stateModel->CurrentId()));
}

Task<> ChatService::SendQuitNeighborhoodReport(int64_t neighborhoodId) {
  co_await Add(neighborhoodId, ChatData::QuitPlayerNotice(neighborhoodId, "chat.system.neighborhood.quit", "playerName",
                                                          _stateModel->CurrentId()));
}

Task<> ChatService::SendPlayerAddedReport(std::string playerId) {
  const int64_t id = GetNeighborhoodId();
  co_await Add(id, ChatData::AddedPlayerNotice(id, "clans.chat.player_added", "playerName", playerId));
}

Task<> ChatService::SendPlayerKickedReport(std::string kickedPlayerName, std::string kickedPlayerId) {
  const int64_t id = GetNeighborhoodId();
  const std::string text = UriUtility::BuildRequestUri(std::string(KickedKey), "player", kickedPlayerName);
  co_await Add(id, ChatData::KickedPlayerNotice(text, id, kickedPlayerId));
}

Task<> ChatService::SendJoinRequest(std::string messageText, int64_t neighborhoodId) {
  const Json data = ChatData::JoinRequest(neighborhoodId, messageText);
  co_await CancelJoinRequest();
  co_await Add(neighborhoodId, data);
}

Task<> ChatService::AcceptJoinRequest(Ref<JoinRequestMessage> request) {
  const Ref<IPlayer> requester = co_await _peopleService->GetPlayerAsync(request->PlayerId.value_or(""));
  OrderedMap<std::string, std::string> names;
  names["name1"] = _stateModel->FirstName();
  names["name2"] = requester ? requester->FirstName().value_or("") : "";
  co_await Server::AcceptJoinRequestChatCommand(request->ServerId, KeyWithParameters("clans.chat.join_accepted", names))
      .Execute();
  Message::Neighborhood::AcceptedJoin::Publish(GetNeighborhoodId(), requester ? requester->Id() : std::string());
}

Task<> ChatService::DeclineJoinRequest(int64_t messageId) {
  co_await Server::DeclineJoinRequestChatCommand(messageId).Execute();
}

Task<> ChatService::SendNicknameChangedReport(std::string oldNickname, std::string newNickname) {
  OrderedMap<std::string, std::string> names;
  names["name1"] = oldNickname;
  names["name2"] = newNickname;
  const int64_t id = GetNeighborhoodId();
  co_await Add(
      id, ChatData::NicknameChange(KeyWithParameters("clans.chat.nick_changed", names), id, oldNickname, newNickname));
}

Task<> ChatService::SendEmblemUnlockReport(std::string emblemPartType, uint32_t partCode) {
  const int64_t id = GetNeighborhoodId();
  std::string uniqueId = Format("{}unlock_{}_{}", id, emblemPartType, partCode);
  co_await Add(id, ChatData::EmblemUnlock(emblemPartType, partCode, id), std::move(uniqueId));
}

Task<> ChatService::SendRegattaCreatedReport() {
  const int64_t id = GetNeighborhoodId();
  co_await Add(id, ChatData::KeyNotice(id, "chat.system.regatta.started"));
}

Task<> ChatService::SendConsumableRequest(std::string consumable, uint32_t amount, DateTime endTime) {
  const int64_t id = GetNeighborhoodId();
  co_await Add(id, ChatData::ConsumableRequest(id, consumable, amount, static_cast<uint32_t>(endTime.UnixSeconds())));
}

Task<std::string> ChatService::RequestConsumableRequests() {
  co_return co_await Server::GetRequestsChatCommand(GetNeighborhoodId()).Execute();
}

Task<> ChatService::SendConsumablesCollectedReport(Ref<ConsumableRequestMessage> request) {
  co_await RemoveMessage(request->ServerId);
  const int64_t id = GetNeighborhoodId();
  co_await Add(id, ChatData::ResourceNotice(id, _stateModel->FirstName(), "consumable." + request->Consumable + ".name",
                                            "clans.chat.collect.after", "playerName", "resource"));
}

Task<> ChatService::SendConsumablesProvidedReport(int64_t messageId, std::string giftId) {
  ReadGiftAnswer(co_await Server::HelpChatCommand(messageId, std::move(giftId)).Execute());
}

Task<> ChatService::SendConsumablesProvidedReportAgain(int64_t messageId, std::string giftId) {
  ReadGiftAnswer(
      co_await Server::HelpAgainChatCommand(Server::HelpChatCommand(messageId, std::move(giftId))).Execute());
}

bool ChatService::StartConsumableRequest(Ref<ItemConsumableConfig> consumable, int32_t amount) {
  if (_lastConsumableRequest || OwnRequestRuns()) return false;
  ConsumableRequestProcess(std::move(consumable), amount).Forget();
  return true;
}

// The server takes one running help request of a member. Its end is kept in the player's state, which a restart can
// lose the last change of; the server is asked first, so that a request it still holds is not sent again.
Task<> ChatService::ConsumableRequestProcess(Ref<ItemConsumableConfig> consumable, int32_t amount) {
  _lastConsumableRequest = consumable;
  const ScopeGuard done([self = Ref(this)] { self->_lastConsumableRequest = nullptr; });
  if (IsInValidNeighborhood() && !_isRemoved) {
    const std::string reply = co_await RequestConsumableRequests();
    if (!reply.empty()) co_await LearnOwnRequest(MessageParsing::ParseMessages(reply));
  }
  if (OwnRequestRuns()) {
    Message::Neighborhood::MessagesUpdatedMessage::Publish();
    co_return;
  }
  co_await RequestConsumablesCommand(consumable, amount).Execute();
  Message::Neighborhood::ConsumableRequest::Publish(GetNeighborhoodId(), consumable->Uid());
  // The request shows in the chat at once, as a line written there does, not only at the next poll.
  co_await RequestNewMessages();
}

bool ChatService::OwnRequestRuns() const { return _stateModel->NeighborhoodRequestEndTime() > ITimeService::Now(); }

// The latest end of the player's own open requests that the server listed is kept when it is later than the one known.
Task<> ChatService::LearnOwnRequest(std::vector<Ref<ChatMessage>> listed) {
  uint32_t latest = 0;
  const std::string own = _stateModel->GetPlayerId().CurrentId();
  for (const Ref<ChatMessage>& message : listed)
    if (const auto request = As<ConsumableRequestMessage>(message); request && message->PlayerId == own)
      latest = std::max(latest, request->RequestEndTime);
  const DateTime end = DateTime::FromUnixSeconds(latest);
  if (latest == 0 || end <= _stateModel->NeighborhoodRequestEndTime()) co_return;
  co_await UpdateModelCommand<IStateModel>([end](const Ref<IStateModel>& state) {
    state->SetNeighborhoodRequestEndTime(end);
  }).Execute();
}

// A regatta won: the emblem part that the clan's next first place unlocks, if any, is announced.
Task<> ChatService::OnRegattaFirstPlace() {
  const RegattaPlaces places = RegattaExtension::CalculatePlaces(_neighborhoodService->GetNeighborhoodModel());
  const Ref<NeighborhoodConfig> config = co_await Global::Config::Manager::LoadNeighborhoodConfig();
  const NeighborhoodConfig::Reward reward = config->IsHaveRewardsForCups(static_cast<uint32_t>(places.First + 1));
  if (reward.Found) co_await SendEmblemUnlockReport(reward.Kind, reward.Index);
}

REGISTER_STORED(ChatService);

}  // namespace Tidewell
