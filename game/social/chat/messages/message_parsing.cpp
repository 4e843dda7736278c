/*
 * Turns the chat server's JSON into message records and trims outgoing text. ParseMessages walks
 * the reply, Parse checks one item's id, and ParseKind picks the reader, first by the item's type
 * and then by telltale keys. A reader that fails throws, and the exception travels up to
 * ParseMessages, which drops that item alone. Parse sets the id, type and author only after the
 * reader has returned, so a reader must take these from the item and not from its record.
 */
#include "game/social/chat/messages/message_parsing.h"

#include "base/text/format.h"
#include "base/text/text.h"
#include "game/core/collections/lists.h"
#include "game/core/log/log.h"
#include "game/network/requests/uri.h"
#include "game/social/chat/messages/chat_messages.h"

namespace Tidewell::MessageParsing {
namespace {

std::optional<std::string> OptionalText(const Json& item, std::string_view key) {
  return item.Get<std::optional<std::string>>(key);
}

// The views point into `names`, so the caller's string must outlive them. Empty parts are kept:
// "a,,b" gives "a", "" and "b", and an empty list gives one empty part.
std::vector<std::string_view> SplitNames(std::string_view names) {
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    const size_t comma = names.find(',', start);
    parts.push_back(names.substr(start, comma - start));
    if (comma == std::string_view::npos) return parts;
    start = comma + 1;
  }
}

// A repeated name throws, which costs the whole item. "playerName" and "kickedPlayer" both become
// "player", so an item that lists both is refused.
void AddParameter(OrderedMap<std::string, std::string>& parameters, std::string name, std::string value) {
  if (parameters.contains(name)) throw FormatError(Format("The parameter {} is given twice", name));
  parameters.emplace(std::move(name), std::move(value));
}

Ref<ChatMessage> ParseRequest(const Json& item) {
  auto message = New<ConsumableRequestMessage>();
  message->Consumable = item.Get<std::string>("consumable");
  message->TargetAmount = item["amount"].As<int32_t>();
  message->RequestEndTime = item["requestEndTime"].As<uint32_t>();
  message->Helpers = item.Get<std::vector<std::string>>("helpers");
  return message;
}

Ref<ChatMessage> ParseJoinRequest(const Json& item) {
  auto message = New<JoinRequestMessage>();
  message->Text = OptionalText(item, "text");
  message->RealSpent = item["ps"].As<uint32_t>();
  message->Accepter = OptionalText(item, "accepter");
  return message;
}

Ref<ChatMessage> ParseNicknameChange(const Json& item) {
  auto message = New<NicknameChangedMessage>();
  message->OldNickname = OptionalText(item, "oldNickname");
  message->NewNickname = OptionalText(item, "newNickname");
  ConstructMessageText(item, *message);
  return message;
}

Ref<ChatMessage> ParseEmblemUnlock(const Json& item) {
  // The unlock travels as JSON inside the "text" string, so it needs a second parse of its own.
  const Json emblem = Json::Parse(item.Get<std::string>("text"));
  if (!emblem.IsObject()) throw FormatError("An emblem unlock holds no object");
  auto message = New<EmblemUnlockMessage>();
  message->EmblemPartType = emblem.Get<std::string>("type");
  message->EmblemPartCode = emblem.Get<uint64_t>("code");
  return message;
}

Ref<ChatMessage> ParseText(const Json& item, std::string target = {}) {
  auto message = New<TextMessage>();
  // The target must be in place before the text is built: the "kickedPlayer" parameter is read
  // from it.
  message->Target = std::move(target);
  ConstructMessageText(item, *message);
  return message;
}

Ref<ChatMessage> ParseKind(const Json& item) {
  const std::string type = item.Get<std::string>("type");
  if (type == MessageCodes::TYPE_CONSUMABLE_REQUEST) return ParseRequest(item);
  if (type == MessageCodes::TYPE_JOIN_REQUEST) return ParseJoinRequest(item);
  if (type == MessageCodes::TYPE_CHANGE_NICKNAME) return ParseNicknameChange(item);
  // These notices are told by their keys, as no type above matched. The first key found wins and
  // its value becomes the target; an unknown type without such a key ends as plain text.
  for (const char* key : {"addedPlayer", "quitPlayer", "kickedPlayer"})
    if (item.Contains(key)) return ParseText(item, item.Get<std::string>(key));
  if (item.Contains("emblem_unlock")) return ParseEmblemUnlock(item);
  return ParseText(item);
}

}  // namespace

std::vector<Ref<ChatMessage>> ParseMessages(std::string_view reply) {
  const Json items = Json::Parse(reply);
  if (!items.IsArray()) throw FormatError("The chat's reply is no list");

  std::vector<Ref<ChatMessage>> messages;
  messages.reserve(items.Size());
  for (const Json& item : items.Items()) {
    try {
      messages.push_back(Parse(item));
    } catch (const std::exception& error) {
      Log::Warning(Format("A chat item that cannot be read is passed over: {}", error.what()));
    }
  }
  Sort(messages, [](const Ref<ChatMessage>& message) { return message->ServerId; });
  return messages;
}

Ref<ChatMessage> Parse(const Json& item) {
  if (!item.IsObject()) throw FormatError("A chat item is no object");
  const Json& id = item["_id"];
  if (!id.IsNumber()) throw FormatError("A chat item's id is no number");

  Ref<ChatMessage> message = ParseKind(item);
  message->Type = OptionalText(item, "type");
  message->ServerId = id.As<int64_t>();
  message->PlayerId = OptionalText(item, "user");
  return message;
}

void ConstructMessageText(const Json& item, TextMessage& message) {
  const Json* localeKey = item.Find("localeKey");
  if (!localeKey) {
    message.Text = item.Get<std::string>("text");
    // Text keeps the whole string even when it splits into a key and parameters. LocaleParams
    // stays unset if the split gives none, whereas an item with a "localeKey" gets a map even when
    // it is empty.
    if (auto split = UriUtility::ConvertToDictionary(*message.Text)) {
      message.LocaleKey = ConvertKey(split->Base);
      if (!split->Parameters.empty()) message.LocaleParams = std::move(split->Parameters);
    }
    return;
  }

  message.LocaleKey = ConvertKey(localeKey->As<std::string>());
  auto& parameters = message.LocaleParams.emplace();
  if (const auto dynamic = OptionalText(item, "dynamicLocaleParams")) {
    for (const std::string_view name : SplitNames(*dynamic)) {
      // Dynamic names stand for values found elsewhere: the item's "user" or the notice's target.
      // Other names are ignored.
      if (name == "playerName") AddParameter(parameters, "player", item.Get<std::string>("user"));
      if (name == "kickedPlayer") AddParameter(parameters, "player", message.Target);
    }
  }
  if (const auto fixed = OptionalText(item, "staticLocaleParams")) {
    // A static name is also the key of its value: "resource" reads the item's "resource" and
    // passes it on under that name.
    for (const std::string_view name : SplitNames(*fixed))
      AddParameter(parameters, std::string(name), item.Get<std::string>(name));
  }
}

std::string ConvertKey(std::string_view key) {
  return std::string(key.starts_with(PREFIX) ? key.substr(PREFIX.size()) : key);
}

// Works on decoded characters, so that a removed one goes whole and not as a single byte of its
// UTF-8 form. "ab&c" becomes "ac", while "&b" stays as it is, having nothing before the "&".
std::string PrepareText(std::string_view text) {
  const std::u32string characters = DecodeUtf8(text);
  std::u32string kept;
  kept.reserve(characters.size());
  for (size_t i = 0; i < characters.size(); ++i) {
    if (characters[i] != U'\n' && i + 1 < characters.size() && characters[i + 1] == U'&') {
      // This step passes the character and the loop's own step passes the "&", so neither is kept.
      ++i;
      continue;
    }
    kept.push_back(characters[i]);
  }
  return EncodeUtf8(kept);
}

}  // namespace Tidewell::MessageParsing
