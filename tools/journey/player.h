#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/math/vector.h"
#include "base/time/time_span.h"

// Plays the running engine through real input, stepping it as a hand would take time. Targets are those of LookFor.
// Whatever looks for one waits a few seconds for it, and then throws.
namespace Tidewell::Player {

constexpr TimeSpan Patience = 10s;
// On the real clock a target may hang on the replies of a server outside, and whatever looks for one waits longer.
constexpr TimeSpan RealClockPatience = 30s;

enum class Release { No, Yes };

void Wait(TimeSpan duration);
// Steps the game frame by frame for that long, and throws at the first frame in which the target shows.
void ExpectNoneFor(const std::string& target, TimeSpan duration);
void WaitUntil(const std::function<bool()>& condition, const std::function<std::string()>& complaint,
               TimeSpan limit = Patience);

// Where a target is, once it can be touched and has stopped moving.
Vector2 Reach(const std::string& target);

// While it is on, as it is unless a journey says `watch ads`, a video of the ad network that covers the game is closed
// before a target is reached, once its close button shows; a rewarded one is given up. Answers what was set before.
bool SetClosesAds(bool closes);
void CloseAds();
// Closes what ad shows when the player closes ads, as before a look at the screen.
void CloseAdsIfClosing();

// While it is set, an announcement that opens by itself while a target is covered or hidden is closed as a player
// closes it, by this closer, before the target is reached; `play to level` sets it, since the servers' feeds open
// their announcements whenever they arrive. Answers what was set before.
std::function<void()> SetClosesInterruptions(std::function<void()> closer);

void Tap(const std::string& target);
// Taps the target unless, while it is being reached, it goes out of sight or a popup comes over it, as a player leaves
// a cross that a popup coming up has just covered and meets that popup first. Answers whether it tapped; `reached`
// runs once the target stands to be tapped, before the finger comes down.
bool TapUnlessCovered(const std::string& target, const std::function<void()>& reached = {});
// Taps the targets in turn, again every few seconds until `awaited` shows, as a player asks a server again for what
// another has not done yet; a `closer` is tapped in between, to close what the taps opened.
void TapUntil(const std::vector<std::string>& targets, const std::string& awaited, TimeSpan limit,
              const std::string& closer = {});
// Taps the target in the frame in which `awaited` comes up, before a player could have seen it: a tap meant for what
// stood there. The target is touched where it is, whatever covers it.
void TapAsItComesUp(const std::string& target, const std::string& awaited);
// Taps the target in the first frame in which `awaited` is gone, where it is, whatever has come over it meanwhile.
void TapAsItGoes(const std::string& target, const std::string& awaited);
// Press and release in the same frame, as a quick mouse or a touch screen may deliver them.
void Click(const std::string& target);
void Hold(const std::string& target, TimeSpan duration, Release release = Release::Yes);

// From the first target through the others, a stretch for each `stretchTime`. It goes on from a press that was kept.
void Drag(const std::vector<std::string>& targets, TimeSpan stretchTime = 300ms, Release release = Release::Yes);
void LetGo();

// As a player would who cannot see something on the map: a slow drag from the middle of the screen, a stretch towards
// that point on or off the screen.
void ScrollTowards(Vector2 point);

// Drags the list that holds the target until the target shows, as a tap does before it touches one beyond the edge.
void ScrollTo(const std::string& target);
// A finger drawn across the list that holds the target (or that the target is), most of its width or height, towards
// `direction`: up moves the rows up and shows those below.
void Swipe(const std::string& target, Vector2 direction);

// Two fingers around the target end `factor` times as far apart as they began.
void Pinch(const std::string& target, float factor);
void Wheel(const std::string& target, float notches);
void Type(const std::string& text);
void Back();

void Expect(const std::string& target, TimeSpan limit = Patience);
void ExpectNo(const std::string& target);

}  // namespace Tidewell::Player
