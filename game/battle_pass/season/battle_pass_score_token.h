#pragma once

#include "base/object/object.h"

namespace Tidewell {

class Sprite;

// Stands for battle pass score in a reward effect.
struct BattlePassScoreToken final : virtual Object {
  Ref<Sprite> Icon;
};

}  // namespace Tidewell
