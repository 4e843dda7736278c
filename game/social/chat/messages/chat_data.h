#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/json/json.h"

// The "data" objects that the game adds to a clan's chat, each with its keys in the order the chat server reads.
namespace Tidewell::ChatData {

Json PlayerText(std::string text, int64_t neighborhoodId);
Json SystemNotice(int64_t neighborhoodId, std::string localeKey, std::string dynamicLocaleParams);
Json AddedPlayerNotice(int64_t neighborhoodId, std::string localeKey, std::string dynamicLocaleParams,
                       std::string addedPlayer);
Json QuitPlayerNotice(int64_t neighborhoodId, std::string localeKey, std::string dynamicLocaleParams,
                      std::string quitPlayer);
Json KickedPlayerNotice(std::string text, int64_t neighborhoodId, std::string kickedPlayer);
Json KeyNotice(int64_t neighborhoodId, std::string localeKey);
Json ResourceNotice(int64_t neighborhoodId, std::string player, std::string resource, std::string localeKey,
                    std::string dynamicLocaleParams, std::string staticLocaleParams);
Json NicknameChange(std::string text, int64_t neighborhoodId, std::string oldNickname, std::string newNickname);
Json EmblemUnlock(std::string partType, uint32_t partCode, int64_t neighborhoodId);
Json ConsumableRequest(int64_t neighborhoodId, std::string consumable, uint32_t amount, uint32_t requestEndTime);
// Without a text the chat shows the template's words for a join request.
Json JoinRequest(int64_t neighborhoodId, const std::optional<std::string>& text);

}  // namespace Tidewell::ChatData
