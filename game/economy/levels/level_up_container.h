#pragma once

namespace Tidewell {

// A level-up, as it is reported.
struct LevelUpContainer {
  int XpLeft = 0;
  int Gems = 0;
  int Coins = 0;
};

}  // namespace Tidewell
