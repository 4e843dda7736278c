/*
 * Checks a bot's config by gathering one message for each bad field, led by the config's Uid, so a
 * single pass shows them together; an empty list means valid.
 */
#include "game/social/people/bot_state_config.h"

#include "engine/render/sprite.h"

namespace Tidewell {

std::vector<std::string> BotStateConfig::Validate() const {
  std::vector<std::string> problems;
  if (!_state.IsObject() || _state.Size() == 0) problems.push_back(Uid() + ": _state needs the bot's state document");
  if (_level <= 0) problems.push_back(Uid() + ": _level needs the bot's level");
  if (!_avatar) problems.push_back(Uid() + ": _avatar needs the bot's picture");
  return problems;
}

REGISTER_CHECKED_STORED(BotStateConfig);

}  // namespace Tidewell
