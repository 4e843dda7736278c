#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/containers/ordered_map.h"
#include "base/object/object.h"

namespace Tidewell {

// The values of a chat item's "type".
namespace MessageCodes {
inline constexpr std::string_view TYPE_TEXT = "_text";
inline constexpr std::string_view TYPE_SYSTEM = "system";
inline constexpr std::string_view TYPE_CONSUMABLE_REQUEST = "request";
inline constexpr std::string_view TYPE_JOIN_REQUEST = "joinRequest";
inline constexpr std::string_view TYPE_CHANGE_NICKNAME = "nicknameChange";
}  // namespace MessageCodes

// One item of a clan's chat. The records are shared by the chat service and the views, and requests are changed in
// place as members act on them.
class ChatMessage : public virtual Object {
public:
  int64_t ServerId = 0;                 // The server's time of its making, in milliseconds; it orders the chat.
  std::optional<std::string> PlayerId;  // The author, or whom a notice is about.
  std::optional<std::string> Type;

  int64_t Milliseconds() const { return ServerId; }
  // In whole seconds of the server's time.
  uint32_t CreationTime() const { return static_cast<uint32_t>(ServerId / 1000); }

protected:
  ChatMessage() = default;
};

// A player's text, or a notice: a text key with its parameters.
class TextMessage : public ChatMessage {
public:
  std::optional<std::string> Text;
  std::string LocaleKey;
  std::optional<OrderedMap<std::string, std::string>> LocaleParams;  // In the order the item gives them.
  std::string Target;  // Whom a notice of a joined, quit or kicked player names.
};

// A player's wish to join the clan, which an elder or the leader answers.
class JoinRequestMessage final : public TextMessage {
public:
  std::optional<std::string> Accepter;
  uint32_t RealSpent = 0;
  bool Canceled = false;  // The server no longer holds it open.

  // Nobody has answered it (an absent or empty accepter) and the server still holds it.
  bool IsOpen() const { return Accepter.value_or("").empty() && !Canceled; }
};

class NicknameChangedMessage final : public TextMessage {
public:
  std::optional<std::string> OldNickname;
  std::optional<std::string> NewNickname;
};

// A member asks the others for goods; each gives one piece at a time.
class ConsumableRequestMessage final : public ChatMessage {
public:
  std::string Consumable;
  int32_t TargetAmount = 0;
  uint32_t RequestEndTime = 0;  // Seconds of the server's time.
  std::vector<std::string> Helpers;
  bool Taken = false;
  // Set by the chat service once it knows the request no longer stands: its author collected it, or the server no
  // longer lists it among the open ones.
  bool Closed = false;

  // Those who gave beyond the target do not count.
  int32_t HelpersCount() const;
};

// The clan has earned a part of its emblem.
class EmblemUnlockMessage final : public ChatMessage {
public:
  std::string EmblemPartType;  // "icons" or "shapes".
  uint64_t EmblemPartCode = 0;
};

// Stands for a kind that the chat cannot show; no item is read as one.
class NotImplementedMessage final : public ChatMessage {
public:
  static constexpr std::string_view Text = "[Message is not implemented]";

  NotImplementedMessage();
};

}  // namespace Tidewell
