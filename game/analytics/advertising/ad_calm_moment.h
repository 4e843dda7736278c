#pragma once

#include <functional>
#include <optional>

#include "base/async/task.h"
#include "base/events/event.h"
#include "base/time/time_span.h"

namespace Tidewell {

class IUiElementHandler;

// Whether a video that comes by itself may take the screen now without cutting into what the player does. It may not
// while a finger is down or has only just lifted (its tap may still be at work), while a popup is open or waits its
// turn or a tooltip stands, while a bubble that a tap opened stands over its item, while a price waits for its second
// tap, while a place loads (from the tap that asked for it) or the loading screen shows, while another screen stands
// over everything, nor while a hint arrow or a lesson's finger stands on the screen, or has just come wherever it
// points, or the map's camera moves by itself (the look along the season's path as its map opens): the player is being
// shown the way, and a timed arrow, as the one at what an announcement has just opened, would run out beneath the
// video. A tool is dragged only with a finger down.
class AdCalmMoment final : public virtual Object {
public:
  // How long everything must have been still.
  static constexpr TimeSpan QUIET = 2s;

  // Nothing of the above holds now, and no finger has been down for the quiet time.
  bool IsCalm() const;
  // Until nothing of it has held for the quiet time on end, counted from the call.
  Task<> WaitForCalm(CancellationToken token);
  // The calm of the announcements, which wait for it in the popup queue: the popups that pass the test do not count
  // (those that wait for this very calm), nor do the arrows and the camera. An announcement is seen once, in its turn,
  // where a video can wait; a lesson's arrow stands until it is followed, and one that a popup hid comes back after it.
  using PopupTest = std::function<bool(const IUiElementHandler&)>;
  Task<> WaitForCalm(CancellationToken token, PopupTest leaveOut);

  // Whether the player has pressed, turned the wheel or gone back in the town since the game started: a calm before
  // that is no pause in play, only the moment of one who has not begun.
  static bool HasPlayed();
  static Task<> WaitForFirstGesture(CancellationToken token);

private:
  void OnConstructed() override;
  // What it names, leaving the fingers' rest aside; the arrows only when asked.
  static bool IsUndisturbed(const PopupTest& leaveOut, bool arrowsCount);
  Task<> WaitUntilUndisturbed(CancellationToken token, PopupTest leaveOut, bool arrowsCount);
  bool HasRested() const;

  std::optional<TimeSpan> _lastTouch;  // A press or a release of any finger, in real time.
  Subscription _touches;
};

}  // namespace Tidewell
