#include "game/narrative/characters/character_config.h"

#include "base/text/text.h"
#include "engine/render/sprite.h"

namespace Tidewell {

// The quest panel names the giver, and the dialogues show the portrait.
std::vector<std::string> CharacterConfig::Validate() const {
  std::vector<std::string> problems;
  if (IsBlank(_nameLocalizationKey)) problems.emplace_back("_nameLocalizationKey: a character needs its name");
  if (!_dialoguePortrait) problems.emplace_back("_dialoguePortrait: a character needs its portrait in dialogues");
  return problems;
}

REGISTER_CHECKED_STORED(CharacterConfig);

}  // namespace Tidewell
