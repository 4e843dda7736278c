#pragma once

#include <string>
#include <vector>

#include "base/events/subscription.h"
#include "game/core/services/base_service.h"
#include "game/social/chat/i_chat_service.h"

namespace Tidewell {

class INeighborhoodService;
class ItemConsumableConfig;
class IPeopleService;
class IStateModel;
class ITimeService;
class TimerRequestSender;
class NeighborhoodModel;

// Keeps the messages of the player's clan, and polls the chat server: for the player's own join request outside a
// clan, for the unread count in a clan, and for new messages and open requests while the chat is open.
class ChatService final : public BaseService, public IChatService {
public:
  Event<std::vector<Ref<ChatMessage>>>& NewMessagesEvent() override { return _newMessagesEvent; }
  Event<std::vector<Ref<ChatMessage>>>& RequestsChangedEvent() override { return _requestsChangedEvent; }
  Event<>& UnreadMessageCountChangedEvent() override { return _unreadMessageCountChangedEvent; }

  bool HasActiveConsumableRequest() const override { return false; }
  int UnreadMessagesCount() const override { return _unreadMessagesCount; }
  std::span<const Ref<ChatMessage>> Messages() const override { return _messages; }
  std::span<const Ref<ChatMessage>> Requests() const override { return _requests; }

  Task<> RequestAllMessages() override;
  Task<std::vector<Ref<ChatMessage>>> RequestNewMessages() override;

  Task<> SendTextMessage(std::string text) override;
  Task<> SendCreatedNeighborhoodReport() override;
  Task<> SendJoinedNeighborhoodReport() override;
  Task<> SendQuitNeighborhoodReport(int64_t neighborhoodId) override;
  Task<> SendPlayerAddedReport(std::string playerId) override;
  Task<> SendPlayerKickedReport(std::string kickedPlayerName, std::string kickedPlayerId) override;
  Task<> SendJoinRequest(std::string messageText, int64_t neighborhoodId) override;
  Task<> CancelJoinRequest() override;
  Task<std::string> RequestJoinRequest() override;
  Task<> AcceptJoinRequest(Ref<JoinRequestMessage> request) override;
  Task<> DeclineJoinRequest(int64_t messageId) override;
  Task<> SendNicknameChangedReport(std::string oldNickname, std::string newNickname) override;
  Task<> SendEmblemUnlockReport(std::string emblemPartType, uint32_t partCode) override;
  Task<> SendRegattaCreatedReport() override;
  Task<> SendConsumableRequest(std::string consumable, uint32_t amount, DateTime endTime) override;
  Task<std::string> RequestConsumableRequests() override;
  Task<> SendConsumablesCollectedReport(Ref<ConsumableRequestMessage> request) override;
  Task<> SendConsumablesProvidedReport(int64_t messageId, std::string giftId) override;
  Task<> SendConsumablesProvidedReportAgain(int64_t messageId, std::string giftId) override;
  std::string NewSendId() override;

  void UpdateLastReadMessage() override;
  bool StartConsumableRequest(Ref<ItemConsumableConfig> consumable, int32_t amount) override;
  void StartLiveUpdate() override;
  void StartBackgroundUpdate() override;

private:
  Task<> OnRun() override;
  void OnRelease() override;

  void SetUnreadMessagesCount(int count);
  void HoldMessages(const std::vector<Ref<ChatMessage>>& batch);
  void ForgetMessage(Ref<ChatMessage> message);
  void ClearMessages();
  const std::vector<Ref<ChatMessage>>& ParseRequests(const std::string& reply);
  void StartJoinUpdate();
  void LoadLastReadMessageTime();
  int64_t GetNeighborhoodId() const;
  bool IsInValidNeighborhood() const;

  Task<> UpdateMessagesCount();
  Task<> UpdateJoinRequestResponse();
  Task<> UpdateMessages();
  Task<> UpdateRequests();
  Task<> UpdateHeldGifts();

  void OnNeighborhoodChanged(const Ref<NeighborhoodModel>& model);
  Task<> LeaveNeighborhood();
  Task<> RemoveMessage(int64_t messageId);
  Task<> RemoveConsumableRequests();
  Task<> Add(int64_t neighborhoodId, Json data, std::string uniqueId = {});
  Task<> ConsumableRequestProcess(Ref<ItemConsumableConfig> consumable, int32_t amount);
  bool OwnRequestRuns() const;
  Task<> LearnOwnRequest(std::vector<Ref<ChatMessage>> listed);
  Task<> OnRegattaFirstPlace();

  int _syncTimeout = 5000;
  int _maxMessageLenght = 500;

  Event<std::vector<Ref<ChatMessage>>> _newMessagesEvent;
  Event<std::vector<Ref<ChatMessage>>> _requestsChangedEvent;
  Event<> _unreadMessageCountChangedEvent;
  Ref<INeighborhoodService> _neighborhoodService;
  Ref<IPeopleService> _peopleService;
  Ref<ITimeService> _timeService;
  Ref<IStateModel> _stateModel;
  std::vector<Ref<ChatMessage>> _messages;
  std::vector<Ref<ChatMessage>> _requests;  // The help and join requests of _messages, in its order.
  // The last reply of the open requests and what it reads as: the list rarely changes from one poll to the next.
  std::string _requestsReply;
  std::vector<Ref<ChatMessage>> _listedRequests;
  Ref<ItemConsumableConfig> _lastConsumableRequest;  // The request being sent, if any.
  Subscriptions _compositeDisposable;
  Subscription _joinMessageDisposable;
  Subscription _neighborhoodChanged;
  Ref<TimerRequestSender> _chatRequestSender;
  int _unreadMessagesCount = 0;
  uint32_t _lastReadMessageTime = 0;
  bool _isRemoved = false;  // The chat has told of the player's removal, which the clan has yet to confirm.
  int _sends = 0;

  STORED(ChatService, BaseService, _syncTimeout, _maxMessageLenght);
};

}  // namespace Tidewell
