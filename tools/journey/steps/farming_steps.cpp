#include "base/text/format.h"
#include "engine/loop/engine.h"
#include "engine/render/screen.h"
#include "game/core/session/session.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "tools/journey/journey.h"
#include "tools/journey/journey_step.h"
#include "tools/journey/player.h"
#include "tools/journey/screen_search.h"

namespace Tidewell {

namespace {

constexpr int FirstFields = 6;

Ref<IUserLevelProvider> FarmersLevel() { return Session::Provider::Get<IUserLevelProvider>(); }

// As points, since a bubble that opens may cover a field.
std::vector<std::string> FieldPoints() {
  std::vector<std::string> points;
  for (int number = 1; number <= FirstFields; ++number) {
    const Vector2 point = Player::Reach(Format("item:field#{}", number));
    points.push_back(Format("{:.0f},{:.0f}", point.X, Screen::Size().Y - point.Y));
  }
  return points;
}

void SweepFields(const std::string& tool) {
  std::vector<std::string> path = FieldPoints();
  Player::Tap(path.at(0));
  path.insert(path.begin(), tool);
  Player::Drag(path, 120ms);
  Player::Wait(500ms);
}

void CollectRewards(Journey& journey) {
  while (FarmersLevel()->IsPopupDelayed() || LookFor("Collect").IsVisible) {
    Player::Reach("Collect");
    if (LookFor("Unlocks").IsVisible || LookFor("\"You have reached\"").IsVisible)
      journey.TakeScreenshot(Format("level-{:02}", FarmersLevel()->LevelCount()));
    Player::Tap("Collect");
    Player::Wait(1s);
  }
}

}  // namespace

JOURNEY_STEP(Farm, "farm") {
  const std::string seed = words.Target();
  words.Take("to level");
  for (const double level = words.Number(); FarmersLevel()->LevelCount() < level;) {
    const int experience = FarmersLevel()->TotalExperience();
    SweepFields(seed);
    Engine::Current().Suspend(11min);
    Player::Wait(1100ms);
    SweepFields("SickleBubble/Slot");
    Player::Wait(1s);
    CollectRewards(journey);
    if (FarmersLevel()->TotalExperience() == experience) throw Error("a round of the fields has brought no experience");
  }
}

}  // namespace Tidewell
