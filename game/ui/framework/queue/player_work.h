#pragma once

#include <memory>

#include "base/async/task.h"
#include "base/time/time_span.h"

namespace Tidewell {

// What the player is doing of his own, which what comes by itself (a level's popups, an announcement, a camera that
// flies to something new) waits for, so as not to take it from him half way.

// He works the map with a tool: he drags something (the sickle over the fields, the seeds, a list), or his last tap,
// made while a bubble that holds tools stood open (a field's sickle or seeds, an axe over a stump), is no longer ago
// than `TOOL_WORK_PAUSE`. A series of taps on the sickle, each of which cuts a field and opens the next one's bubble,
// is one piece of work until the finger has rested; a sweep's work ends as the finger lets go; a bubble left open
// untouched is no longer worked with.
constexpr TimeSpan TOOL_WORK_PAUSE = 3s;
// The same holds for a bubble that stays open while he works from it, one product after another, as feed that he
// drags or taps onto the mill: the product's slot says so at each drag's end and each tap.
void NoteWorkGoesOn();
bool IsToolWorkUnderWay();
Task<> ToolWorkEnded(CancellationToken token);
// Starts watching the touches, before the first of them: the popup queue does so as it is made.
void WatchToolWork();

// He follows a way that he asked to be shown, as a lens's arrow: it stands while one of these lives.
class AskedWayShown final {
public:
  AskedWayShown();
  ~AskedWayShown();
  AskedWayShown(const AskedWayShown&) = delete;
  AskedWayShown& operator=(const AskedWayShown&) = delete;

private:
  std::shared_ptr<int> _count;
};
bool IsAskedWayShown();

// He reads a line on the map that names what he has just gained, where that flew to no counter of its own (the bird
// and the key that a rebuilt cottage brings): it stands while one of these lives, from when the line is asked for
// until it has stood whole for as long as its words take to read.
class LineBeingRead final {
public:
  LineBeingRead();
  ~LineBeingRead();
  LineBeingRead(const LineBeingRead&) = delete;
  LineBeingRead& operator=(const LineBeingRead&) = delete;

private:
  std::shared_ptr<int> _count;
};
bool IsLineBeingRead();

// He places an item on the map, one bought in the shop or one he moves: the mover stands with its confirm bar, until he
// has put the item down or given it up.
bool IsPlacingUnderWay();

// Any of them; it has ended once no finger is down besides.
bool IsPlayerAtWork();
Task<> PlayerWorkEnded(CancellationToken token);

}  // namespace Tidewell
