#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/json/json.h"
#include "base/object/ref.h"

namespace Tidewell {

class ChatMessage;
class TextMessage;

// Reads the chat server's items into message records, and cleans the player's text before it goes out.
namespace MessageParsing {

inline constexpr std::string_view PREFIX = "text://";

// A reply that is no array is a FormatError. An item that cannot be read was written by some other client: it is
// passed over with a warning, so that it cannot stop the clan's chat. The records come sorted by their server id.
std::vector<Ref<ChatMessage>> ParseMessages(std::string_view reply);

// One item; a FormatError when it cannot be read.
Ref<ChatMessage> Parse(const Json& item);

// Fills the message's key and parameters, and its text when the item names no key.
void ConstructMessageText(const Json& item, TextMessage& message);

std::string ConvertKey(std::string_view key);

// Takes out every "&" together with the character before it, unless that is a line break.
std::string PrepareText(std::string_view text);

}  // namespace MessageParsing
}  // namespace Tidewell
