#include <cstdio>

#include "base/diagnostics/errors.h"
#include "engine/loop/engine.h"
#include "engine/render/screen.h"
#include "tools/journey/journey.h"
#include "tools/journey/journey_step.h"
#include "tools/journey/player.h"
#include "tools/journey/screen_search.h"

namespace Tidewell {

JOURNEY_STEP(Wait, "wait") { Player::Wait(words.Duration()); }

// The game goes to the background for that long, with no frame between, and comes back.
JOURNEY_STEP(Sleep, "sleep") {
  const TimeSpan duration = words.Duration();
  Engine& engine = Engine::Current();
  engine.SetPaused(true);
  engine.Suspend(duration);
  engine.SetPaused(false);
  Player::Wait(1s);
}

namespace {

// `$NAME` stands for the shown text of a figure that a fixture has read.
std::string TargetOf(const Journey& journey, StepWords& words) {
  std::string target = words.Target();
  if (!target.starts_with('$')) return target;
  const Json& value = journey.Value(target.substr(1));
  return '"' + (value.IsString() ? value.String() : value.ToText()) + '"';
}

}  // namespace

JOURNEY_STEP(Expect, "expect") { Player::Expect(TargetOf(journey, words)); }

// For what another player does, or a slow server: `wait up to 2m for "Bea joined the clan."` ends once it shows.
JOURNEY_STEP(WaitFor, "wait up to") {
  const TimeSpan limit = words.Duration();
  if (!words.Take("for")) throw FormatError("the step reads: wait up to DURATION for TARGET");
  Player::Expect(TargetOf(journey, words), limit);
}

// `expect no T for 8s` watches every frame for that long: for what shows only a moment, as after a start.
JOURNEY_STEP(ExpectNo, "expect no") {
  const std::string target = TargetOf(journey, words);
  if (words.Take("for"))
    Player::ExpectNoneFor(target, words.Duration());
  else
    Player::ExpectNo(target);
}

JOURNEY_STEP(ExpectError, "expect error") {
  const std::string text = words.Text();
  Player::WaitUntil([&] { return journey.Log().WasLogged(text); }, [] { return "it was not logged"; });
}

JOURNEY_STEP(AllowError, "allow error") { journey.AllowErrors(words.Text()); }

// A video that came up by itself is closed first, as a player closes it before looking.
JOURNEY_STEP(Screenshot, "screenshot") {
  Player::CloseAdsIfClosing();
  journey.TakeScreenshot(words.Text());
}

JOURNEY_STEP(Print, "print") { std::printf("%s", DescribeScreen().c_str()); }

// A text may shrink a little to fit; below four fifths of its size it is hard to read, and a longer wording needs room.
JOURNEY_STEP(ExpectNoSqueezedText, "expect no squeezed text") {
  if (const std::string squeezed = SqueezedTexts(0.8f); !squeezed.empty())
    throw Error("texts squeezed to fit:\n" + squeezed);
}

JOURNEY_STEP(Size, "size") {
  const auto width = static_cast<int>(words.Number());
  Screen::SetSize({width, static_cast<int>(words.Number())});
  Player::Wait(50ms);
}

}  // namespace Tidewell
