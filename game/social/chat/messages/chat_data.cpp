/*
 * Builds the JSON bodies of the chat's messages, one function to a kind of line, and sends nothing
 * itself. The functions share no state and call one another only through the two helpers of the
 * unnamed namespace, which lay the base that most system notices extend field by field. Notices
 * that carry ready text, and the player's own lines, are written as whole objects instead. Strings
 * mostly come in by value and are moved into the record.
 */
#include "game/social/chat/messages/chat_data.h"

#include "game/social/chat/messages/chat_messages.h"

namespace Tidewell::ChatData {
namespace {

// Holds neither text nor a locale key, so each caller adds its key before the record goes out.
Json System(int64_t neighborhoodId) {
  return Json::Object({{"type", MessageCodes::TYPE_SYSTEM}, {"neighborhoodID", neighborhoodId}});
}

Json SystemWithKey(int64_t neighborhoodId, std::string localeKey, std::string dynamicLocaleParams) {
  Json data = System(neighborhoodId);
  data.Set("localeKey", std::move(localeKey));
  data.Set("dynamicLocaleParams", std::move(dynamicLocaleParams));
  return data;
}

}  // namespace

Json PlayerText(std::string text, int64_t neighborhoodId) {
  return Json::Object(
      {{"text", std::move(text)}, {"type", MessageCodes::TYPE_TEXT}, {"neighborhoodID", neighborhoodId}});
}

Json SystemNotice(int64_t neighborhoodId, std::string localeKey, std::string dynamicLocaleParams) {
  return SystemWithKey(neighborhoodId, std::move(localeKey), std::move(dynamicLocaleParams));
}

// Differs from the notice of a player who quit only in the field that names the player, so that
// field alone tells the two records apart.
Json AddedPlayerNotice(int64_t neighborhoodId, std::string localeKey, std::string dynamicLocaleParams,
                       std::string addedPlayer) {
  Json data = SystemWithKey(neighborhoodId, std::move(localeKey), std::move(dynamicLocaleParams));
  data.Set("addedPlayer", std::move(addedPlayer));
  return data;
}

Json QuitPlayerNotice(int64_t neighborhoodId, std::string localeKey, std::string dynamicLocaleParams,
                      std::string quitPlayer) {
  Json data = SystemWithKey(neighborhoodId, std::move(localeKey), std::move(dynamicLocaleParams));
  data.Set("quitPlayer", std::move(quitPlayer));
  return data;
}

Json KickedPlayerNotice(std::string text, int64_t neighborhoodId, std::string kickedPlayer) {
  return Json::Object({{"text", std::move(text)},
                       {"type", MessageCodes::TYPE_SYSTEM},
                       {"neighborhoodID", neighborhoodId},
                       {"kickedPlayer", std::move(kickedPlayer)}});
}

// Leaves "dynamicLocaleParams" out altogether, where SystemNotice given an empty string still
// writes the field.
Json KeyNotice(int64_t neighborhoodId, std::string localeKey) {
  Json data = System(neighborhoodId);
  data.Set("localeKey", std::move(localeKey));
  return data;
}

Json ResourceNotice(int64_t neighborhoodId, std::string player, std::string resource, std::string localeKey,
                    std::string dynamicLocaleParams, std::string staticLocaleParams) {
  Json data = System(neighborhoodId);
  data.Set("player", std::move(player));
  data.Set("resource", std::move(resource));
  data.Set("localeKey", std::move(localeKey));
  data.Set("dynamicLocaleParams", std::move(dynamicLocaleParams));
  data.Set("staticLocaleParams", std::move(staticLocaleParams));
  return data;
}

Json NicknameChange(std::string text, int64_t neighborhoodId, std::string oldNickname, std::string newNickname) {
  return Json::Object({{"text", std::move(text)},
                       {"type", MessageCodes::TYPE_CHANGE_NICKNAME},
                       {"neighborhoodID", neighborhoodId},
                       {"oldNickname", std::move(oldNickname)},
                       {"newNickname", std::move(newNickname)}});
}

Json EmblemUnlock(std::string partType, uint32_t partCode, int64_t neighborhoodId) {
  // The emblem travels as JSON text inside "text", so a reader has to parse it a second time: part
  // type "shield" with code 7 becomes a string holding an object of those two. Its inner "type" is
  // the emblem part's, not the message's.
  const Json emblem = Json::Object({{"type", std::move(partType)}, {"code", partCode}});
  return Json::Object({{"text", emblem.ToText()},
                       {"type", MessageCodes::TYPE_SYSTEM},
                       {"neighborhoodID", neighborhoodId},
                       {"emblem_unlock", true}});
}

// The end time must already be a 32-bit number here, while IChatService takes a DateTime. An
// amount of 0 is written as it is.
Json ConsumableRequest(int64_t neighborhoodId, std::string consumable, uint32_t amount, uint32_t requestEndTime) {
  return Json::Object({{"type", MessageCodes::TYPE_CONSUMABLE_REQUEST},
                       {"neighborhoodID", neighborhoodId},
                       {"consumable", std::move(consumable)},
                       {"amount", amount},
                       {"requestEndTime", requestEndTime}});
}

Json JoinRequest(int64_t neighborhoodId, const std::optional<std::string>& text) {
  Json data =
      Json::Object({{"type", MessageCodes::TYPE_JOIN_REQUEST}, {"neighborhoodID", neighborhoodId}, {"ps", "0"}});
  // Absent and empty text both give the localized line, while a single space counts as text.
  // "playerName" is written literally, not replaced by a name here.
  if (!text || text->empty()) {
    data.Set("localeKey", "chat.system.neighborhood.request_join");
    data.Set("dynamicLocaleParams", "playerName");
  } else {
    data.Set("text", *text);
  }
  return data;
}

}  // namespace Tidewell::ChatData
