#include "server/regatta/regatta_sailing.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "base/math/random.h"
#include "server/regatta/regatta_tasks.h"

namespace Tidewell {

RegattaPace DrawnPace(int64_t clan, int64_t raceId) {
  // Some bots sail faster than a busy clan, some slower, and each crew rests six hours a day; the draw is the same for
  // the race and clan every time.
  Random dice(static_cast<uint64_t>(raceId) * 1'000'003u + static_cast<uint64_t>(clan));
  const double tasksPerHour = 0.15 + dice.Range(0.0f, 0.45f);
  const int restFromHour = dice.Range(0, 24);
  return {.TasksPerHour = tasksPerHour, .RestFromHour = restFromHour, .FirstTake = dice.Range(0, 40 * 60)};
}

bool SailCrew(int64_t raceStart, int64_t raceEnd, Json& boat, const std::vector<std::string>& crew,
              const RegattaPace& pace, int64_t until) {
  auto& tasks = At(boat, "tasks").Items();
  // Each member of the crew takes a task in turns of the same length, the crew's turns spread evenly over the boat's
  // pace with the first of them at the start, and works on it for half a turn (at most a quarter of the task's time,
  // as a member who has some of the goods in store), one task at a time. A turn that falls in the crew's rest, or finds
  // no free task, is let go; a crew starts a race awake, and rests from its first six hours on.
  const double boatPace = std::min(pace.TasksPerHour, 60.0);
  struct Hand {
    const std::string* Member;
    double Phase = 0;
    int64_t NextTurn = 0;
    std::optional<size_t> Busy;
  };
  const double turn = boatPace > 0 ? static_cast<double>(crew.size()) * 3600.0 / boatPace : 0;
  const auto turnTime = [&](const Hand& hand) {
    return raceStart + pace.FirstTake +
           static_cast<int64_t>(std::floor((static_cast<double>(hand.NextTurn) + hand.Phase) * turn));
  };
  std::vector<Hand> hands;
  for (size_t index = 0; index < crew.size(); ++index) {
    Hand hand{.Member = &crew[index], .Phase = static_cast<double>(index) / static_cast<double>(crew.size())};
    // Where the member stands: the task in hand, and the turn after the last one taken.
    int64_t lastTaken = -1;
    for (size_t at = 0; at < tasks.size(); ++at) {
      const Json& task = tasks[at];
      if (task.Get<std::string>("assignee") != crew[index]) continue;
      lastTaken = std::max(lastTaken, task.Get<int64_t>("assignedTime"));
      if (!IsDone(task) && !task.Get<bool>("canceled")) hand.Busy = at;
    }
    if (lastTaken >= 0 && turn > 0)
      hand.NextTurn = std::llround(static_cast<double>(lastTaken - raceStart - pace.FirstTake) / turn - hand.Phase) + 1;
    hands.push_back(hand);
  }
  const auto resting = [&](int64_t time) {
    if (!pace.RestFromHour || time < raceStart + 6 * 3600) return false;
    const int64_t hour = (time / 3600) % 24;
    return (hour - *pace.RestFromHour + 24) % 24 < 6;
  };
  bool changed = false;
  for (;;) {
    // The next thing the crew does, in the order of time, so that the same times give the same boat.
    Hand* next = nullptr;
    int64_t nextTime = 0;
    for (Hand& hand : hands) {
      if (!hand.Busy && turn <= 0) continue;
      const int64_t time = hand.Busy ? tasks[*hand.Busy].Get<int64_t>("endTime") : turnTime(hand);
      if (!next || time < nextTime) {
        next = &hand;
        nextTime = time;
      }
    }
    if (!next || nextTime > until) break;
    // A turn at the finish takes nothing: every task in hand was done by then.
    if (!next->Busy && nextTime >= raceEnd) break;
    changed = true;
    if (next->Busy) {
      Json& task = tasks[*std::exchange(next->Busy, std::nullopt)];
      task.Set("done", true);
      task.Set("doneTime", nextTime);
      continue;
    }
    ++next->NextTurn;
    if (resting(nextTime)) continue;
    // Which of the free tasks a member takes follows the boat, the member and the turn, so that boats sailing the
    // same board do not take the same tasks in the same order.
    std::vector<size_t> freeTasks;
    for (size_t at = 0; at < tasks.size(); ++at)
      if (IsFree(tasks[at]) && tasks[at].Get<int64_t>("startTime") <= nextTime) freeTasks.push_back(at);
    if (freeTasks.empty()) continue;
    uint64_t pick = static_cast<uint64_t>(boat.Get<int64_t>("neighborhood")) * 0x9E37'79B9'7F4A'7C15u;
    pick ^= (static_cast<uint64_t>(next->NextTurn) * 1'000'003u + static_cast<uint64_t>(next - hands.data())) *
            0xBF58'476D'1CE4'E5B9u;
    pick ^= pick >> 31;
    const auto free = tasks.begin() + static_cast<std::ptrdiff_t>(freeTasks[pick % freeTasks.size()]);
    const int64_t duration = free->Get<int64_t>("duration");
    int64_t work = static_cast<int64_t>(turn / 2);
    if (duration > 0) work = std::min(work, duration / 4);
    const int64_t done = std::min(nextTime + std::max<int64_t>(work, 60), raceEnd);
    const Json copy = FreeCopy(*free, 0);
    free->Set("assignee", *next->Member);
    free->Set("assignedTime", nextTime);
    free->Set("endTime", done);
    next->Busy = static_cast<size_t>(free - tasks.begin());
    tasks.push_back(copy);
  }
  return changed;
}

}  // namespace Tidewell
