#pragma once

#include <string>

#include "base/json/json.h"
#include "base/stored/text_key.h"
#include "game/core/configs/base_config.h"

namespace Tidewell {

class Sprite;

// The tutorial's bot friend: a whole farm that is content, shown with no request to any server.
class BotStateConfig final : public BaseConfig {
public:
  static constexpr char BotStateId[] = "bot_state_id";  // The bot's player id.

  // The whole state document, as a saved farm holds it.
  std::string State() const { return _state.ToText(); }
  int Level() const { return _level; }
  const Ref<Sprite>& Avatar() const { return _avatar; }
  const std::string& FirstNameKey() const { return _firstNameKey; }

  std::vector<std::string> Validate() const;

private:
  Json _state;
  int _level = 0;
  Ref<Sprite> _avatar;
  TextKey _firstNameKey;

  STORED(BotStateConfig, BaseConfig, _state, _level, _avatar, _firstNameKey);
};

}  // namespace Tidewell
