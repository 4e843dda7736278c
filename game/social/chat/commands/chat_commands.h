#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/async/task.h"

namespace Tidewell {

class ChatMessage;
class ConsumableRequestMessage;
class ItemConsumableConfig;
class JoinRequestMessage;

// Gives one piece to another member's help request, for the good's sell price and order experience. The piece comes
// back when the server refuses the gift; when neither the report's answer nor that of the gift sent again can be had,
// or the game ends before the answer, the gift stays held in the state for the chat's next pass.
class GiveConsumablesCommand {
public:
  explicit GiveConsumablesCommand(Ref<ConsumableRequestMessage> request) : _request(std::move(request)) {}
  Task<> Execute(this GiveConsumablesCommand self);

private:
  Ref<ConsumableRequestMessage> _request;
};

// The held gifts that no gift under way settles: each is sent again under its send's id, or, held before holds kept it,
// looked for among the help requests of the player's clan as the server listed them. One that the server has stands as
// made and is paid, one that it refuses gives the piece back, and one it cannot be asked about waits for the next pass.
Task<> SettleHeldGifts(std::vector<Ref<ChatMessage>> listed);
// Whether some held gift waits for such a pass.
bool HasHeldGiftsToSettle();
// Whether a gift to that request is being made or settled now: a gift's hold is written and dropped only meanwhile.
bool IsGiftUnderWay(int64_t request);
// Whether the state holds a gift to that request, which waits for the server's word: the request takes no other
// meanwhile. It reads the state; a view that follows it reads it again only when a gift's step begins or ends.
bool IsGiftHeld(int64_t request);

// The author takes what the members gave, once the request is off the server.
class TakeConsumablesCommand {
public:
  explicit TakeConsumablesCommand(Ref<ConsumableRequestMessage> request) : _request(std::move(request)) {}
  Task<> Execute(this TakeConsumablesCommand self);

private:
  Ref<ConsumableRequestMessage> _request;
};

// Asks the clan for some of a good, for as long as the clan's rules give a request, and remembers when it ends.
class RequestConsumablesCommand {
public:
  RequestConsumablesCommand(Ref<ItemConsumableConfig> consumable, int32_t amount)
      : _consumable(std::move(consumable)), _amount(amount) {}
  Task<> Execute(this RequestConsumablesCommand self);

private:
  Ref<ItemConsumableConfig> _consumable;
  int32_t _amount;
};

// An elder or the leader answers a join request; a failed answer leaves the request open to answer again.
class ReactOnJoinRequestCommand {
public:
  ReactOnJoinRequestCommand(Ref<JoinRequestMessage> request, bool accept)
      : _request(std::move(request)), _accept(accept) {}
  Task<> Execute(this ReactOnJoinRequestCommand self);

private:
  Ref<JoinRequestMessage> _request;
  bool _accept;
};

// All the messages when none are held, else the new ones.
struct RequestChatMessagesCommand {
  Task<> Execute(this RequestChatMessagesCommand self);
};

class RequestJoinNeighborhoodCommand {
public:
  RequestJoinNeighborhoodCommand(int64_t neighborhoodId, std::string message)
      : _neighborhoodId(neighborhoodId), _message(std::move(message)) {}
  Task<> Execute(this RequestJoinNeighborhoodCommand self);

private:
  int64_t _neighborhoodId;
  std::string _message;
};

// Sends the player's text, and completes with the messages that came since.
class SendChatMessageCommand {
public:
  explicit SendChatMessageCommand(std::string message) : _message(std::move(message)) {}
  Task<std::vector<Ref<ChatMessage>>> Execute(this SendChatMessageCommand self);

private:
  std::string _message;
};

}  // namespace Tidewell
