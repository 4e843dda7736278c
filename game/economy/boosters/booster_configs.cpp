#include "game/economy/boosters/booster_configs.h"

#include <cmath>

#include "base/math/scalar.h"
#include "base/text/format.h"
#include "engine/render/sprite.h"

namespace Tidewell {

std::string BoosterLabel(BoosterLabelType type, float strength) {
  if (type == BoosterLabelType::None) return {};
  if (type == BoosterLabelType::AddAmount) return Format("+{0}", RoundToInt(strength));
  if (type == BoosterLabelType::MultiplierReverse && strength != 0) return Format("x{0}", RoundToInt(1 / strength));

  const float change = type == BoosterLabelType::ReversePercents ? std::abs(strength - 1) : strength - 1;
  const int percent =
      type == BoosterLabelType::SubstractPercentsRoundTen ? RoundToInt(change * 10) * -10 : RoundToInt(change * 100);
  return Format("{:+}%", percent);
}

REGISTER_STORED(TemporaryBoosterConfig);
REGISTER_STORED(ConsumableBoosterConfig);
REGISTER_STORED(ConsumableBoosterTrait);

}  // namespace Tidewell
