#pragma once

#include "base/object/object.h"

namespace Tidewell {

class Sprite;

// Stands for battle pass score in a reward effect.
class BattlePassScoreToken final : public virtual Object {
public:
  Ref<Sprite> Icon;
};

}  // namespace Tidewell
