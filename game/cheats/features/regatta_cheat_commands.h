#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json/json.h"
#include "base/object/enum.h"
#include "base/time/date_time.h"

namespace Tidewell {

class RegattaTask;

// Where the clan's boat sails once the regatta is made anew.
enum class RecreateRegattaCheatAction { DecreaseLeague = 0, DoNotChangeLeague = 1, IncreaseLeague = 2 };
ENUM_NAMES(RecreateRegattaCheatAction, DecreaseLeague, DoNotChangeLeague, IncreaseLeague);

// The pieces of the testers' regatta requests that follow from what the game holds, apart so that they can be checked.
namespace RegattaCheats {

// The league of the made-anew race: one lower down to the first, the same, or one higher up to the last of the
// configs' `leagueCount` (leagues count from 1).
int ChosenLeague(RecreateRegattaCheatAction action, int league, size_t leagueCount);

struct RecreatedBoat {
  uint32_t RealSpent = 0;
  int32_t Level = 0;
  std::string Name;
  int League = 1;
  uint32_t Logo = 0;
  std::vector<std::string> Players;
  std::vector<Ref<RegattaTask>> Tasks;
};

// "boat" of the made-anew race: one compact JSON object, its members in the server's order.
std::string RecreateBoatText(const RecreatedBoat& boat);

// "boat" of an added rival, from the four typed figures.
std::string AddedBoatText(int32_t prevBuoysReached, int32_t level, int32_t realSpent, int32_t scoreDone);

// The whole seconds to skip so that the clock stands 10 s before `target`; none once it is that close or past.
std::optional<int32_t> SecondsToJustBefore(DateTime target, DateTime now);

}  // namespace RegattaCheats

}  // namespace Tidewell
