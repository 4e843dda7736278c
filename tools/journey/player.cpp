#include "tools/journey/player.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "base/async/busy_flag.h"
#include "base/diagnostics/errors.h"
#include "base/math/scalar.h"
#include "base/text/format.h"
#include "engine/host/headless_host.h"
#include "engine/input/input.h"
#include "engine/loop/time.h"
#include "engine/mobile/ad_sdk.h"
#include "engine/render/screen.h"
#include "tools/journey/screen_search.h"

namespace Tidewell::Player {
namespace {

constexpr TimeSpan Frame = HeadlessHost::FrameLength;

// One frame of that length on the virtual clock; on the real clock, of the time it takes.
void StepBy(TimeSpan length) {
  HeadlessHost* const host = HeadlessHost::Current();
  host ? host->StepBy(length) : Engine::Current().Step(length);
}

bool ClosesAds = true;
std::function<void()> InterruptionCloser;
BusyFlag ClosingInterruptions;

void PressAndRelease(Vector2 point) {
  Input::FeedPointerMove(0, point);
  Wait(Frame);
  Input::FeedPointerButton(0, true);
  Wait(Frame);
  Input::FeedPointerButton(0, false);
  Wait(Frame);
}

void Press(int pointer, Vector2 point) {
  Input::FeedPointerMove(pointer, point);
  Wait(Frame);
  Input::FeedPointerButton(pointer, true);
  Wait(2 * Frame);
}

// Calls `move` in every frame with how much of the time has passed, from 0 to 1.
void Sweep(TimeSpan duration, const std::function<void(float)>& move) {
  const int64_t frames = std::max<int64_t>(1, duration / Frame);
  for (int64_t frame = 1; frame <= frames; ++frame) {
    move(static_cast<float>(frame) / static_cast<float>(frames));
    Wait(Frame);
  }
}

}  // namespace

// Held still before it lets go, so that the map does not fly on.
void ScrollTowards(Vector2 point) {
  // From open ground: a drag that begins on a bubble moves no map.
  Vector2 center = Screen::Area().Center();
  for (const Vector2 offset :
       {Vector2{0, 0}, Vector2{-250, 120}, Vector2{250, 120}, Vector2{-250, -60}, Vector2{250, -60}}) {
    const Vector2 start = Screen::Area().Center() + offset;
    if (LookFor(Format("{},{}", static_cast<int>(start.X), static_cast<int>(start.Y))).Obstacle.empty()) {
      center = start;
      break;
    }
  }
  Vector2 shift = Screen::Area().Center() - point;
  if (const float length = shift.Length(); length > 400) shift = shift * (400 / length);
  Press(0, center);
  Sweep(300ms, [&](float share) { Input::FeedPointerMove(0, center + shift * share); });
  Wait(200ms);
  Input::FeedPointerButton(0, false);
  Wait(1200ms);
}

// On the virtual clock the middle of a wait passes in long frames, a quarter of a second from five seconds off either
// end, longer still as a long wait goes on (`LongWaitFrame`). On the real clock a wait takes as long as it says, so
// that the replies of a server outside have the time to come.
void Wait(TimeSpan duration) {
  const TimeSpan start = Time::RealTime();
  for (TimeSpan left = duration; left > TimeSpan::zero(); left = start + duration - Time::RealTime()) {
    const TimeSpan elapsed = duration - left;
    StepBy(std::min(left, elapsed) > 5s ? LongWaitFrame(elapsed, left, 250ms) : Frame);
  }
}

// A long patience on the virtual clock looks in longer frames as it goes on, as a long wait passes.
void WaitUntil(const std::function<bool()>& condition, const std::function<std::string()>& complaint, TimeSpan limit) {
  if (!Engine::Current().Options().VirtualStart) limit = std::max(limit, RealClockPatience);
  const TimeSpan start = Time::RealTime();
  for (const TimeSpan end = start + limit; !condition();) {
    if (Time::RealTime() >= end) throw Error(complaint());
    StepBy(LongWaitFrame(Time::RealTime() - start, end - Time::RealTime(), Frame));
  }
}

bool SetClosesAds(bool closes) { return std::exchange(ClosesAds, closes); }

void CloseAds() {
  for (const TimeSpan end = Time::RealTime() + 30s; AdSdk::IsShowing() && Time::RealTime() < end; Wait(250ms)) {
    const Sighting leave = LookFor("Screen/Question/Box/Leave");
    const Sighting close = LookFor("Screen/Close");
    if (leave.IsVisible && leave.Obstacle.empty())
      PressAndRelease(leave.Point);
    else if (close.IsVisible && close.Obstacle.empty())
      PressAndRelease(close.Point);
  }
  if (AdSdk::IsShowing()) throw Error("the ad's screen does not close");
}

void CloseAdsIfClosing() {
  if (ClosesAds) CloseAds();
}

std::function<void()> SetClosesInterruptions(std::function<void()> closer) {
  return std::exchange(InterruptionCloser, std::move(closer));
}

// The closer taps through the player's own steps, which must not come back here. A target off the screen counts: an
// announcement over the map keeps the map from being scrolled to it.
static void CloseInterruptions(const Sighting& sighting) {
  if (!InterruptionCloser || sighting.Obstacle.empty()) return;
  if (const auto closing = ClosingInterruptions.TryHold()) InterruptionCloser();
}

// The camera may go elsewhere, as it does to show something new, and the counters may lie over an item: a player
// scrolls to it, a few times at most. Only what lies on the map is ever off the screen, such as a region named by its
// path.
static bool IsOutOfReach(const std::string& target, const Sighting& sighting) {
  const bool isOnMap = target.starts_with("item:") || target.starts_with("cell:");
  return sighting.Obstacle == "is off the screen" ||
         (isOnMap && sighting.Obstacle.starts_with("is covered by UiContainer/ScreenLayer/"));
}

static bool ScrollIfOutOfReach(const std::string& target, Sighting& sighting, int& scrolls) {
  if (!IsOutOfReach(target, sighting) || scrolls >= 8) return false;
  ++scrolls;
  ScrollTowards(sighting.Point);
  sighting = LookFor(target);
  return true;
}

// A row of a list that lies beyond the list's edge: a player drags the list until it shows, a few times at most.
static bool ScrollListIfHidden(const std::string& target, Sighting& sighting, int& scrolls) {
  if (sighting.Obstacle != "is hidden" || scrolls >= 12) return false;
  const auto drag = DragTowardsInList(target);
  if (!drag) return false;
  ++scrolls;
  Press(0, drag->From);
  Sweep(400ms, [&](float share) { Input::FeedPointerMove(0, Lerp(drag->From, drag->To, share)); });
  Wait(200ms);
  Input::FeedPointerButton(0, false);
  Wait(600ms);
  sighting = LookFor(target);
  return true;
}

// Reach, which ends with no point as soon as the target's sighting is one that the player gives up on.
static std::optional<Vector2> ReachUnless(const std::string& target,
                                          const std::function<bool(const Sighting&)>& givesUp) {
  if (ClosesAds) CloseAds();
  Sighting sighting = LookFor(target);
  int scrolls = 0;
  bool gaveUp = false;
  const auto scrollIfOutOfReach = [&] {
    return ScrollIfOutOfReach(target, sighting, scrolls) || ScrollListIfHidden(target, sighting, scrolls);
  };
  const auto isStill = [&] {
    if (ClosesAds) CloseAds();
    CloseInterruptions(sighting);
    if (scrollIfOutOfReach()) return false;
    Wait(Frame);
    const Sighting before = std::exchange(sighting, LookFor(target));
    gaveUp = givesUp && givesUp(sighting);
    return gaveUp || (sighting.Obstacle.empty() && Distance(before.Point, sighting.Point) < 1.5f);
  };
  WaitUntil(isStill, [&] { return target + " " + (sighting.Obstacle.empty() ? "keeps moving" : sighting.Obstacle); });
  if (gaveUp) return std::nullopt;
  return sighting.Point;
}

Vector2 Reach(const std::string& target) { return *ReachUnless(target, {}); }

void Tap(const std::string& target) { Hold(target, Frame); }

void TapUntil(const std::vector<std::string>& targets, const std::string& awaited, TimeSpan limit,
              const std::string& closer) {
  for (const TimeSpan end = Time::RealTime() + limit;;) {
    for (const std::string& target : targets) Tap(target);
    for (const TimeSpan again = Time::RealTime() + 5s; Time::RealTime() < again; Wait(Frame))
      if (LookFor(awaited).IsVisible) return;
    if (Time::RealTime() >= end)
      throw Error(Format("{} {}, tapping {}", awaited, LookFor(awaited).Obstacle, targets.back()));
    if (!closer.empty()) Tap(closer);
  }
}

void TapAsItComesUp(const std::string& target, const std::string& awaited) {
  WaitUntil([&] { return LookFor(awaited).IsVisible; }, [&] { return awaited + " does not come up"; });
  Press(0, LookFor(target).Point);
  Wait(Frame);
  LetGo();
}

void TapAsItGoes(const std::string& target, const std::string& awaited) {
  WaitUntil([&] { return !LookFor(awaited).IsVisible; }, [&] { return awaited + " does not go"; });
  Press(0, LookFor(target).Point);
  Wait(Frame);
  LetGo();
}

void Click(const std::string& target) {
  Input::FeedPointerMove(0, Reach(target));
  Input::FeedPointerButton(0, true);
  Input::FeedPointerButton(0, false);
  Wait(3 * Frame);
}

// A video that comes by itself waits until the finger has lifted and rested; should one still come up while it is
// down and take the press from it, it takes the tap, as it would a player's, who closes it and taps again where the
// target still stands. A tap that ends in the video's first moment reaches what it was meant for beneath, and is not
// made again. A video that the tap asked for is a rewarded one, left alone. On a loaded machine the video may come up
// only after the tap has landed: then what it opened covers the target, and the player does not tap again.
static void HoldAt(const std::string& target, Vector2 point, TimeSpan duration, Release release) {
  bool interrupted = false;
  bool cancelled = false;
  const Subscription watch =
      AdSdk::Events(AdFormat::Interstitial).Displayed.Subscribe([&](const std::string&, const AdInfo&) {
        interrupted = true;
      });
  const Subscription cancels = Input::OnPointerCancel().Subscribe([&](int) { cancelled = true; });
  Press(0, point);
  Wait(duration);
  if (release == Release::No) return;
  LetGo();
  if (!interrupted || !cancelled || !ClosesAds) return;
  CloseAds();
  if (const Sighting again = LookFor(target); again.IsVisible && again.Obstacle.empty()) {
    Press(0, Reach(target));
    Wait(duration);
    LetGo();
  }
}

bool TapUnlessCovered(const std::string& target, const std::function<void()>& reached) {
  const auto point = ReachUnless(target, [](const Sighting& sighting) {
    return !sighting.IsVisible || sighting.Obstacle.starts_with("is covered by UiContainer/PopupLayer/");
  });
  if (!point) return false;
  if (reached) reached();
  HoldAt(target, *point, Frame, Release::Yes);
  return true;
}

void Hold(const std::string& target, TimeSpan duration, Release release) {
  HoldAt(target, Reach(target), duration, release);
}

// A held item scrolls the map when it is brought near the screen's edge: to reach a place that lies beyond the edge or
// under the interface, the finger goes towards it and waits near that edge until the place has come well inside the
// screen, or has stopped coming as the map ends there. A scroll by a drag of open ground would drop what is held.
static void HoldAtEdgeUntilInView(const std::string& target) {
  if (!IsOutOfReach(target, LookFor(target))) return;
  const Rect screen = Screen::Area();
  const float margin = screen.Height * 0.04f;
  const Rect edge = Rect::FromMinMax(screen.Min() + Vector2{margin, margin}, screen.Max() - Vector2{margin, margin});
  const float calmMargin = screen.Height * 0.25f;
  const Rect calm =
      Rect::FromMinMax(screen.Min() + Vector2{calmMargin, calmMargin}, screen.Max() - Vector2{calmMargin, calmMargin});
  // Where the line from the middle of the screen to the place meets the edge.
  const auto towards = [&](Vector2 place) {
    const Vector2 away = place - screen.Center();
    const float scale = std::min(away.X != 0 ? edge.Width / 2 / std::abs(away.X) : HUGE_VALF,
                                 away.Y != 0 ? edge.Height / 2 / std::abs(away.Y) : HUGE_VALF);
    return screen.Center() + away * (std::isfinite(scale) ? scale : 0.0f);
  };
  Sweep(300ms, [from = Input::PointerPosition(), to = towards(LookFor(target).Point)](float share) {
    Input::FeedPointerMove(0, Lerp(from, to, share));
  });
  Vector2 last = LookFor(target).Point;
  int stillFrames = 0;
  WaitUntil(
      [&] {
        const Sighting sighting = LookFor(target);
        if (!IsOutOfReach(target, sighting) && sighting.IsVisible &&
            (calm.Contains(sighting.Point) || stillFrames > 10))
          return true;
        stillFrames = Distance(last, sighting.Point) < 0.5f ? stillFrames + 1 : 0;
        last = sighting.Point;
        Input::FeedPointerMove(0, towards(sighting.Point));
        return false;
      },
      [&] { return target + " " + LookFor(target).Obstacle + ", held at the edge"; });
}

void Drag(const std::vector<std::string>& targets, TimeSpan stretchTime, Release release) {
  auto next = targets.begin();
  if (!Input::IsPressed() && next != targets.end()) Press(0, Reach(*next++));
  for (; next != targets.end(); ++next) {
    // What is being dragged may well cover the place that it is dragged to. The finger follows the place, which the
    // map's scroll at the edge may still move a little.
    HoldAtEdgeUntilInView(*next);
    Expect(*next);
    Sweep(stretchTime, [from = Input::PointerPosition(), &place = *next](float share) {
      Input::FeedPointerMove(0, Lerp(from, LookFor(place).Point, share));
    });
  }
  if (release == Release::Yes) LetGo();
}

void LetGo() {
  for (int pointer = Input::PointerCount - 1; pointer >= 0; --pointer) Input::FeedPointerButton(pointer, false);
  Wait(3 * Frame);
}

void ScrollTo(const std::string& target) {
  Sighting sighting = LookFor(target);
  int scrolls = 0;
  WaitUntil(
      [&] {
        if (!ScrollListIfHidden(target, sighting, scrolls)) sighting = LookFor(target);
        return sighting.IsVisible;
      },
      [&] { return target + " " + sighting.Obstacle; });
}

void Swipe(const std::string& target, Vector2 direction) {
  std::optional<Rect> area;
  WaitUntil([&] { return (area = ListAreaOf(target)).has_value(); }, [&] { return target + " is in no list"; });
  const Vector2 reach = Vector2{area->Width * direction.X, area->Height * direction.Y} * 0.35f;
  const Vector2 middle = area->Center();
  Press(0, middle - reach);
  Sweep(400ms, [&](float share) { Input::FeedPointerMove(0, Lerp(middle - reach, middle + reach, share)); });
  LetGo();
  Wait(600ms);
}

void Pinch(const std::string& target, float factor) {
  const Vector2 center = Reach(target);
  const Vector2 spread{80, 0};
  Press(0, center - spread);
  Press(1, center + spread);
  Sweep(400ms, [&](float share) {
    Input::FeedPointerMove(0, center - spread * Lerp(1.0f, factor, share));
    Input::FeedPointerMove(1, center + spread * Lerp(1.0f, factor, share));
  });
  LetGo();
}

void Wheel(const std::string& target, float notches) {
  Input::FeedPointerMove(0, Reach(target));
  Input::FeedWheel({0, notches});
  Wait(2 * Frame);
}

void Type(const std::string& text) {
  Input::FeedText(text);
  Wait(2 * Frame);
}

void Back() {
  Input::FeedBack();
  Wait(2 * Frame);
}

void Expect(const std::string& target, TimeSpan limit) {
  int scrolls = 0;
  WaitUntil(
      [&] {
        Sighting sighting = LookFor(target);
        return sighting.IsVisible || (!ScrollIfOutOfReach(target, sighting, scrolls) && sighting.IsVisible);
      },
      [&] { return target + " " + LookFor(target).Obstacle; }, limit);
}

void ExpectNo(const std::string& target) {
  WaitUntil([&] { return !LookFor(target).IsVisible; }, [&] { return target + " is still there"; });
}

void ExpectNoneFor(const std::string& target, TimeSpan duration) {
  const TimeSpan start = Time::RealTime();
  for (TimeSpan passed = TimeSpan::zero(); passed <= duration; passed = Time::RealTime() - start) {
    if (LookFor(target).IsVisible)
      throw Error(target + " showed " + std::to_string(static_cast<int64_t>(TotalMilliseconds(passed))) +
                  " ms into the watch");
    StepBy(Frame);
  }
}

}  // namespace Tidewell::Player
