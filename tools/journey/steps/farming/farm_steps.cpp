#include "base/async/scope_guard.h"
#include "engine/loop/engine.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "tools/journey/journey.h"
#include "tools/journey/journey_step.h"
#include "tools/journey/player.h"
#include "tools/journey/steps/farming/lesson_and_quests.h"
#include "tools/journey/steps/farming/newcomer.h"
#include "tools/journey/steps/farming/on_the_map.h"

namespace Tidewell {

JOURNEY_STEP(Farm, "farm") {
  const bool closedAds = Player::SetClosesAds(true);
  const ScopeGuard ads([closedAds] { Player::SetClosesAds(closedAds); });
  PlayTheLesson();
  CollectRewards(journey);
  const std::string seed = words.Target();
  words.Take("to level");
  for (const double level = words.Number(); FarmersLevel()->LevelCount() < level;) {
    const int experience = FarmersLevel()->TotalExperience();
    CloseOfferPopups();
    SweepFields(seed);
    Engine::Current().Suspend(11min);
    Player::Wait(1100ms);
    SweepFields("SickleBubble/Slot");
    Player::Wait(1s);
    CollectRewards(journey);
    if (FarmersLevel()->TotalExperience() == experience) throw Error("a round of the fields has brought no experience");
  }
}

JOURNEY_STEP(Play, "play to level") {
  const auto level = static_cast<int>(words.Number());
  std::string sowing;
  const bool clearsTheMeadow = words.Take("clearing the meadow");
  const bool claimsQuests = words.Take("claiming the quests");
  if (words.Take("sowing")) sowing = words.Take("the newest crop") ? "newest" : words.Target();
  const bool closedAds = Player::SetClosesAds(true);
  const ScopeGuard ads([closedAds] { Player::SetClosesAds(closedAds); });
  Newcomer newcomer(journey, level, sowing, clearsTheMeadow, claimsQuests);
  // An announcement that a feed opens halfway through a round is read and closed when it stands in the way, as a
  // player would; once the level is reached, what it announces is left for the script that follows.
  auto closedInterruptions = Player::SetClosesInterruptions([&newcomer] {
    CloseAnnouncements([&newcomer] { return newcomer.HasReached(); },
                       [&newcomer](const std::string& close) { newcomer.Read(close); });
  });
  const ScopeGuard interruptions(
      [&closedInterruptions] { Player::SetClosesInterruptions(std::move(closedInterruptions)); });
  newcomer.PlayRounds();
}

// The announcements and offers that a start of a grown farm opens by themselves, as the newcomer's play meets them.
// One that closes may let the next of the queue come, a moment later: the step ends only once none is on its way.
JOURNEY_STEP(CloseWhatOpens, "close what opens by itself") {
  for (int round = 0; round < 4; ++round) {
    Player::Wait(1s);
    CloseAnnouncements();
    if (CloseOfferPopups().empty() && OpenOfferPopup().empty() && !IsPopupOnItsWay()) break;
  }
}

}  // namespace Tidewell
