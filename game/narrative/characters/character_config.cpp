#include "game/narrative/characters/character_config.h"

namespace Tidewell {

REGISTER_STORED(CharacterConfig);

}  // namespace Tidewell
