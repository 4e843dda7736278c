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
  // An announcement or an offer that comes up at a calm moment, halfway through a round, is read and closed when it
  // stands in the way, as a player would; once the level is reached, what it announces is left for the script that
  // follows.
  auto closedInterruptions = Player::SetClosesInterruptions([&newcomer] {
    CloseAnnouncements([&newcomer] { return newcomer.HasReached(); },
                       [&newcomer](const std::string& close) { newcomer.Read(close); });
    if (!newcomer.HasReached()) newcomer.MeetOffers();
  });
  const ScopeGuard interruptions(
      [&closedInterruptions] { Player::SetClosesInterruptions(std::move(closedInterruptions)); });
  newcomer.PlayRounds();
}

// The announcements and offers that a start of a grown farm opens by themselves, as the newcomer's play meets them.
// Each comes at a calm moment, the next at the calm after the one before has closed: the step waits with its hands
// off and ends only once none is on its way.
JOURNEY_STEP(CloseWhatOpens, "close what opens by itself") {
  // A story's announcement looks a second after the popups change before it comes: two quiet looks end the step.
  for (int round = 0, quiet = 0; round < 30 && quiet < 2; ++round) {
    Player::Wait(1s);
    CloseAnnouncements();
    const bool closed = !CloseOfferPopups().empty();
    quiet = closed || !OpenOfferPopup().empty() || IsPopupOnItsWay() ? 0 : quiet + 1;
  }
}

}  // namespace Tidewell
