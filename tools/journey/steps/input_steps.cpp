#include <utility>

#include "base/text/format.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "tools/journey/journey.h"
#include "tools/journey/journey_step.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

Player::Release ReadRelease(StepWords& words) {
  return words.Take("and keep holding") ? Player::Release::No : Player::Release::Yes;
}

}  // namespace

// `tap Search until "Two Harbours"#2 up to 2m` taps again every few seconds until the second target shows. A popup
// that shows what it read only as it opens is opened again each time: `tap TownScreen/Regatta then "To the race"
// until "913" up to 5m closing ShipsPopup/Close` taps the targets in turn, and the closer after each look that fails.
//
// `tap 640,560 as "Well done!" comes up` taps the point in the frame in which the popup comes up, as a tap meant for
// the map may land; `tap item:news_board as ThimblesPopupModel goes` taps the board in the frame in which the popup has
// gone, as a player who closed it reaches at once for what it covered.
JOURNEY_STEP(Tap, "tap") {
  std::vector<std::string> targets{words.Target()};
  if (words.Take("as")) {
    const std::string awaited = words.Target();
    if (words.Take("goes")) return Player::TapAsItGoes(targets.front(), awaited);
    if (!words.Take("comes up")) throw FormatError("the step reads: tap TARGET as TARGET comes up, or goes");
    return Player::TapAsItComesUp(targets.front(), awaited);
  }
  while (words.Take("then")) targets.push_back(words.Target());
  if (!words.Take("until")) {
    for (const std::string& target : targets) Player::Tap(target);
    return;
  }
  const std::string awaited = words.Target();
  const TimeSpan limit = words.Take("up to") ? words.Duration() : Player::Patience;
  const std::string closer = words.Take("closing") ? words.Target() : std::string();
  Player::TapUntil(targets, awaited, limit, closer);
}

// `click T twice` is a quick double tap: the second lands where the first did, whatever the first changed there.
JOURNEY_STEP(Click, "click") {
  const std::string target = words.Target();
  if (!words.Take("twice")) return Player::Click(target);
  const Vector2 point = Player::Reach(target);
  const std::string spot = Format("{:.0f},{:.0f}", point.X, Screen::Area().Height - point.Y);
  Player::Click(spot);
  Player::Click(spot);
}

JOURNEY_STEP(Hold, "hold") {
  const std::string target = words.Target();
  const TimeSpan duration = words.Duration();
  Player::Hold(target, duration, ReadRelease(words));
}

JOURNEY_STEP(Drag, "drag") {
  std::vector<std::string> targets;
  if (!Input::IsPressed()) targets.push_back(words.Target());
  while (words.Take("to")) targets.push_back(words.Target());
  const TimeSpan stretchTime = words.Take("in") ? words.Duration() : 300ms;
  Player::Drag(targets, stretchTime, ReadRelease(words));
}

JOURNEY_STEP(LetGo, "let go") { Player::LetGo(); }

JOURNEY_STEP(ScrollTo, "scroll to") { Player::ScrollTo(words.Target()); }

// `swipe "Tidewell Rovers" up` draws a finger up across the list that holds the clan, to see the rows below.
JOURNEY_STEP(Swipe, "swipe") {
  const std::string target = words.Target();
  for (const auto& [name, direction] : {std::pair{"up", Vector2{0, 1}}, std::pair{"down", Vector2{0, -1}},
                                        std::pair{"left", Vector2{-1, 0}}, std::pair{"right", Vector2{1, 0}}})
    if (words.Take(name)) return Player::Swipe(target, direction);
  throw Error("swipe goes up, down, left or right");
}

JOURNEY_STEP(Pinch, "pinch") {
  const std::string target = words.Target();
  Player::Pinch(target, static_cast<float>(words.Number()));
}

JOURNEY_STEP(Wheel, "wheel") {
  const std::string target = words.Target();
  Player::Wheel(target, static_cast<float>(words.Number()));
}

// `type $NAME` types the text that a fixture has read.
JOURNEY_STEP(Type, "type") {
  const std::string text = words.Text();
  Player::Type(text.starts_with('$') ? journey.Value(text.substr(1)).String() : text);
}

JOURNEY_STEP(Back, "back") { Player::Back(); }

}  // namespace Tidewell
