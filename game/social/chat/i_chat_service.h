#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/diagnostics/errors.h"
#include "base/events/event.h"
#include "base/time/date_time.h"
#include "game/core/services/i_service.h"

namespace Tidewell {

class ChatMessage;
class ConsumableRequestMessage;
class ItemConsumableConfig;
class JoinRequestMessage;

// The chat server turned a gift down: the request had become full, or was gone, taken by its author or over, or the
// giver is no member of its clan any more.
class ChatGiftRefused final : public Error {
public:
  enum class Reason { Full, Gone, NotMember };

  explicit ChatGiftRefused(Reason reason) : Error(What(reason)), _reason(reason) {}
  Reason GetReason() const { return _reason; }

private:
  static const char* What(Reason reason) {
    switch (reason) {
      case Reason::Full:
        return "The help request is full";
      case Reason::Gone:
        return "The help request is gone";
      case Reason::NotMember:
        return "The giver is no member of the help request's clan";
    }
    return "";
  }

  Reason _reason;
};

// The clan's chat: its messages, the unread count, the polling, and every send and answer:
// `Session::Service::Get<IChatService>()`.
class IChatService : public ServiceInterface<IChatService> {
public:
  // A poll brought new messages: all that are held, as a copy of the list of shared records.
  virtual Event<std::vector<Ref<ChatMessage>>>& NewMessagesEvent() = 0;
  // A poll changed held requests in place (a help request's helpers, a request closed or cancelled): those requests.
  virtual Event<std::vector<Ref<ChatMessage>>>& RequestsChangedEvent() = 0;
  virtual Event<>& UnreadMessageCountChangedEvent() = 0;

  virtual bool HasActiveConsumableRequest() const = 0;
  virtual int UnreadMessagesCount() const = 0;
  // The held messages, oldest first; the list itself, which later changes show through.
  virtual std::span<const Ref<ChatMessage>> Messages() const = 0;
  // The help and join requests among them, oldest first.
  virtual std::span<const Ref<ChatMessage>> Requests() const = 0;

  virtual Task<> RequestAllMessages() = 0;
  // Asks for what came after the last message held; completes with those not held before, which are then held.
  virtual Task<std::vector<Ref<ChatMessage>>> RequestNewMessages() = 0;

  virtual Task<> SendTextMessage(std::string text) = 0;
  virtual Task<> SendCreatedNeighborhoodReport() = 0;
  virtual Task<> SendJoinedNeighborhoodReport() = 0;
  // Goes to the clan just left.
  virtual Task<> SendQuitNeighborhoodReport(int64_t neighborhoodId) = 0;
  virtual Task<> SendPlayerAddedReport(std::string playerId) = 0;
  virtual Task<> SendPlayerKickedReport(std::string kickedPlayerName, std::string kickedPlayerId) = 0;
  virtual Task<> SendJoinRequest(std::string messageText, int64_t neighborhoodId) = 0;
  virtual Task<> CancelJoinRequest() = 0;
  virtual Task<std::string> RequestJoinRequest() = 0;
  virtual Task<> AcceptJoinRequest(Ref<JoinRequestMessage> request) = 0;
  virtual Task<> DeclineJoinRequest(int64_t messageId) = 0;
  virtual Task<> SendNicknameChangedReport(std::string oldNickname, std::string newNickname) = 0;
  virtual Task<> SendEmblemUnlockReport(std::string emblemPartType, uint32_t partCode) = 0;
  virtual Task<> SendRegattaCreatedReport() = 0;
  virtual Task<> SendConsumableRequest(std::string consumable, uint32_t amount, DateTime endTime) = 0;
  // The reply of the clan's open requests, as it came.
  virtual Task<std::string> RequestConsumableRequests() = 0;
  virtual Task<> SendConsumablesCollectedReport(Ref<ConsumableRequestMessage> request) = 0;
  // `giftId` names the gift, which the server counts once however often it comes. Fails with ChatGiftRefused when the
  // server turns the gift down: then it never counted it.
  virtual Task<> SendConsumablesProvidedReport(int64_t messageId, std::string giftId) = 0;
  // The same gift sent again, quietly, when the answer to it was lost: it ends when the server has the gift, counted
  // before or now, and fails as the first send does.
  virtual Task<> SendConsumablesProvidedReportAgain(int64_t messageId, std::string giftId) = 0;
  // An id for a line or a gift that the server takes once, however often it is sent.
  virtual std::string NewSendId() = 0;

  virtual void UpdateLastReadMessage() = 0;
  // Asks the clan for the good, unless a request is still being sent: whether it started.
  virtual bool StartConsumableRequest(Ref<ItemConsumableConfig> consumable, int32_t amount) = 0;
  virtual void StartLiveUpdate() = 0;
  virtual void StartBackgroundUpdate() = 0;
};

}  // namespace Tidewell
