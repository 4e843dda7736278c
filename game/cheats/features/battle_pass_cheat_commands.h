#pragma once

#include <string>

#include "base/async/task.h"

namespace Tidewell {

// Makes the daily gift boat of the current map arrive now, or leave now; a map without the boat hears nothing.
class DailyBoatCheatCommand {
public:
  explicit DailyBoatCheatCommand(bool show) : _show(show) {}

  Task<> Execute(this DailyBoatCheatCommand self);

private:
  bool _show = false;
};

// Makes the gift balloon of the current map fly in, unless it is already out.
class ShowBalloonGiftCheatCommand {
public:
  Task<> Execute(this ShowBalloonGiftCheatCommand self);
};

// The score popup's rule: apply only a score of at least 0 that is no lower than the seen score; a field that is no
// plain decimal integer counts as 0.
namespace BattlePassScoreCheat {
struct Figures {
  int Score = 0;
  int ScoreSeen = 0;
};
Figures Parse(const std::string& score, const std::string& scoreSeen);
bool CanApply(const Figures& figures);
}  // namespace BattlePassScoreCheat

}  // namespace Tidewell
