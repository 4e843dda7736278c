#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "base/async/task.h"
#include "base/json/json.h"
#include "game/network/channels/channel.h"
#include "game/network/requests/request_parameters.h"

// The calls to the chat server, one for each of its methods. Each answers the reply's text as it came and reads
// nothing in it; a failed request fails the task, and is reported as its channel reports failures. The refusals that a
// route names are answers too.
namespace Tidewell::Server {

// Where a call goes and how it travels.
struct ChatRoute {
  const char* Method;
  Channel RequestChannel;
  bool ChangesState;      // Not sent while the state is kept as it is.
  const char* Arguments;  // "sargs": the names of the call's own parameters.
  // The server's refusal words that come back to the command as its answer, rather than failing the call: they are
  // no fault of the connection, and asking again changes nothing.
  std::array<std::string_view, 3> Refusals = {};
};

namespace ChatCalls {
void WriteCommonChatParameters(RequestParameters& parameters, const std::string& sender, const char* arguments);
std::string ChatSender();
bool IsStateKept();
Task<std::string> SendChat(ChatRoute route, RequestParameters parameters);
}  // namespace ChatCalls

// The mechanism that every chat call shares: the common parameters and signatures, then the call's own.
template <class Command>
class ChatServerCommand {
public:
  Task<std::string> Execute() const {
    if (Command::Route.ChangesState && ChatCalls::IsStateKept()) return Task<std::string>::FromResult(std::string());
    RequestParameters parameters;
    WriteParameters(parameters);
    return ChatCalls::SendChat(Command::Route, std::move(parameters));
  }

  void WriteParameters(RequestParameters& parameters) const {
    const auto& command = static_cast<const Command&>(*this);
    ChatCalls::WriteCommonChatParameters(parameters, command.Sender(), Command::Route.Arguments);
    command.WriteOwnParameters(parameters);
  }

  // The player, as the servers know the account in play.
  std::string Sender() const { return ChatCalls::ChatSender(); }
};

class GetAllChatCommand final : public ChatServerCommand<GetAllChatCommand> {
public:
  static constexpr ChatRoute Route{"get", Channel::QueueChatLow, false, "neighborhoodID"};

  explicit GetAllChatCommand(int64_t neighborhoodId) : _neighborhoodId(neighborhoodId) {}
  void WriteOwnParameters(RequestParameters& parameters) const;

private:
  int64_t _neighborhoodId;
};

// The items after `from`.
class GetNewChatCommand final : public ChatServerCommand<GetNewChatCommand> {
public:
  static constexpr ChatRoute Route{"get", Channel::QueueChatLow, false, "neighborhoodID"};

  GetNewChatCommand(int64_t neighborhoodId, int64_t from, std::optional<int64_t> limitFrom = std::nullopt)
      : _neighborhoodId(neighborhoodId), _from(from), _limitFrom(limitFrom) {}
  void WriteOwnParameters(RequestParameters& parameters) const;

private:
  int64_t _neighborhoodId;
  int64_t _from;
  std::optional<int64_t> _limitFrom;
};

// How many items came after the given second.
class GetChatMessagesCountCommand final : public ChatServerCommand<GetChatMessagesCountCommand> {
public:
  static constexpr ChatRoute Route{"count", Channel::QueueChatLow, false, "neighborhoodID"};

  GetChatMessagesCountCommand(int64_t neighborhoodId, int64_t limitFromSeconds)
      : _neighborhoodId(neighborhoodId), _limitFrom((limitFromSeconds + 1) * 1000) {}
  void WriteOwnParameters(RequestParameters& parameters) const;

private:
  int64_t _neighborhoodId;
  std::optional<int64_t> _limitFrom;
};

class AddChatCommand final : public ChatServerCommand<AddChatCommand> {
public:
  static constexpr ChatRoute Route{"add", Channel::QueueWarning, true, "neighborhoodID"};

  AddChatCommand(int64_t neighborhoodId, Json data, std::string uniqueId = {})
      : _neighborhoodId(neighborhoodId), _data(std::move(data)), _uniqueId(std::move(uniqueId)) {}
  void WriteOwnParameters(RequestParameters& parameters) const;

private:
  int64_t _neighborhoodId;
  Json _data;
  std::string _uniqueId;  // The server adds an item of a unique id once.
};

class RemoveChatCommand final : public ChatServerCommand<RemoveChatCommand> {
public:
  static constexpr ChatRoute Route{"remove", Channel::QueueChatLow, true, "messageID"};

  explicit RemoveChatCommand(int64_t messageId) : _messageId(messageId) {}
  void WriteOwnParameters(RequestParameters& parameters) const;

private:
  int64_t _messageId;
};

// The player's own join request to a clan: empty when there is none open.
class GetJoinRequestChatCommand final : public ChatServerCommand<GetJoinRequestChatCommand> {
public:
  static constexpr ChatRoute Route{"get-join-request", Channel::QueueChatLow, false, "player,neighborhoodID"};

  GetJoinRequestChatCommand(int64_t neighborhoodId, std::string playerId)
      : _neighborhoodId(neighborhoodId), _playerId(std::move(playerId)) {}
  void WriteOwnParameters(RequestParameters& parameters) const;

private:
  int64_t _neighborhoodId;
  std::string _playerId;
};

// The clan's open help and join requests.
class GetRequestsChatCommand final : public ChatServerCommand<GetRequestsChatCommand> {
public:
  static constexpr ChatRoute Route{"get-requests", Channel::QueueChatLow, false, "neighborhoodID"};

  explicit GetRequestsChatCommand(int64_t neighborhoodId) : _neighborhoodId(neighborhoodId) {}
  void WriteOwnParameters(RequestParameters& parameters) const;

private:
  int64_t _neighborhoodId;
};

class RemoveJoinRequestChatCommand final : public ChatServerCommand<RemoveJoinRequestChatCommand> {
public:
  static constexpr ChatRoute Route{"remove-join-request", Channel::QueueChatLow, false, "neighborhoodID"};

  explicit RemoveJoinRequestChatCommand(int64_t neighborhoodId) : _neighborhoodId(neighborhoodId) {}
  void WriteOwnParameters(RequestParameters& parameters) const;

private:
  int64_t _neighborhoodId;
};

// Sent under the id that the clan lists the player by.
class AcceptJoinRequestChatCommand final : public ChatServerCommand<AcceptJoinRequestChatCommand> {
public:
  static constexpr ChatRoute Route{"accept-join-request", Channel::QueueWarning, true, "messageID"};

  AcceptJoinRequestChatCommand(int64_t messageId, std::string text) : _messageId(messageId), _text(std::move(text)) {}
  void WriteOwnParameters(RequestParameters& parameters) const;
  std::string Sender() const;

private:
  int64_t _messageId;
  std::string _text;
};

class DeclineJoinRequestChatCommand final : public ChatServerCommand<DeclineJoinRequestChatCommand> {
public:
  static constexpr ChatRoute Route{"decline-join-request", Channel::QueueWarning, false, "messageID"};

  explicit DeclineJoinRequestChatCommand(int64_t messageId) : _messageId(messageId) {}
  void WriteOwnParameters(RequestParameters& parameters) const;

private:
  int64_t _messageId;
};

// The player gave one piece to a help request.
class HelpChatCommand final : public ChatServerCommand<HelpChatCommand> {
public:
  // A request that has become full, or is gone (taken by its author, or over), refuses the gift, as its clan refuses
  // one who is no longer a member.
  static constexpr std::string_view Full = "full";
  static constexpr std::string_view Gone = "no message";
  static constexpr std::string_view NotMember = "no access";
  static constexpr ChatRoute Route{"help", Channel::QueueWarning, false, "messageID", {Full, Gone, NotMember}};

  // `giftId` names this one gift, so that a gift sent again after its answer was lost counts once.
  HelpChatCommand(int64_t messageId, std::string giftId) : _messageId(messageId), _giftId(std::move(giftId)) {}
  void WriteOwnParameters(RequestParameters& parameters) const;

private:
  int64_t _messageId;
  std::string _giftId;
};

// The same gift sent again under its id to learn what became of it, its first answer having been lost: the server
// answers as for the first send, and counts the gift now if it never had. Nobody waits on it, so only the log hears of
// its failure.
class HelpAgainChatCommand final : public ChatServerCommand<HelpAgainChatCommand> {
public:
  static constexpr ChatRoute Route{"help", Channel::QueueChatLow, false, "messageID", HelpChatCommand::Route.Refusals};

  explicit HelpAgainChatCommand(HelpChatCommand gift) : _gift(std::move(gift)) {}
  void WriteOwnParameters(RequestParameters& parameters) const { _gift.WriteOwnParameters(parameters); }

private:
  HelpChatCommand _gift;
};

}  // namespace Tidewell::Server
