/*
 * Plays child tweens and callbacks as steps on one time line, sorted by start. Show turns progress
 * into a time and walks the steps forward or backward, moving each child to its own local time.
 * IsDone keeps a finished step from running again until time goes back over it or a loop starts
 * anew.
 */
#include "engine/tween/sequence.h"

#include <algorithm>

#include "base/diagnostics/console.h"

namespace Tidewell {

Ref<Sequence> Sequence::Append(const Ref<Tween>& tween) {
  _lastAppendTime = Duration();
  return Join(tween);
}

Ref<Sequence> Sequence::Insert(float time, const Ref<Tween>& tween) {
  if (!IsAlive() || !Alive(tween)) return this;
  if (tween->_loops < 0) throw Error("An endless tween cannot be part of a sequence.");
  // Marked only after the loop check, so a refused endless tween stays free.
  if (std::exchange(tween->_isNested, true)) throw Error("The tween is part of a sequence already.");
  // The child's delay moves its start and its loops fill the length: inserted at 2 with delay 0.5,
  // duration 1 and 3 loops, it runs from 2.5 to 5.5.
  Add({time + tween->_delay, tween->Duration() * static_cast<float>(tween->_loops), tween, nullptr});
  return this;
}

Ref<Sequence> Sequence::AppendInterval(float seconds) {
  // Taken before the duration grows, so a Join after this starts together with the pause.
  _lastAppendTime = Duration();
  SetDuration(Duration() + std::max(seconds, 0.0f));
  return this;
}

Ref<Sequence> Sequence::InsertCallback(float time, Action callback) {
  if (IsAlive() && callback) Add({time, 0, nullptr, std::move(callback)});
  return this;
}

void Sequence::Add(Step step) {
  SetDuration(std::max(Duration(), step.Start + step.Length));
  // Steps with equal starts keep the order in which they were added.
  const auto place = std::ranges::upper_bound(_steps, step.Start, {}, &Step::Start);
  _steps.insert(place, std::move(step));
}

void Sequence::Show(float progress, Way way) {
  const float time = progress * Duration();
  const float before = std::exchange(_shownTime, time);
  // The times decide, since a curve may run back while the tween goes forward. At equal times
  // `way` decides, so callbacks at 0 are called.
  if (time > before || (time == before && way == Way::Forward))
    ShowForward(time);
  else
    ShowBackward(time);
}

void Sequence::ShowForward(float time) {
  const uint32_t revision = Revision();
  for (size_t index = 0; revision == Revision() && index < _steps.size() && _steps[index].Start <= time; ++index) {
    Step& step = _steps[index];
    if (step.IsDone) continue;
    step.IsDone = time >= step.Start + step.Length;
    const Ref<Tween> child = step.Child;
    if (!child)
      TryCall(step.Callback);
    else if (child->IsAlive() && !child->HasLostTarget())
      child->Advance(step.IsDone ? child->_duration * child->_loops : time - step.Start);
  }
}

void Sequence::ShowBackward(float time) {
  const uint32_t revision = Revision();
  for (size_t index = _steps.size(); revision == Revision() && index-- > 0;) {
    Step& step = _steps.at(index);
    // Not the end of the search: a step that starts earlier may last longer.
    if (step.Start + step.Length < time) continue;
    step.IsDone = false;
    const Ref<Tween> child = step.Child;
    // A child still at its start is left alone, but one without length is complete at 0 and must
    // go back.
    if (Alive(child) && !child->HasLostTarget() && (child->_elapsed > 0 || child->IsComplete()))
      child->Retreat(std::max(time - step.Start, 0.0f));
  }
}

// Last step first, so that of several tweens of one value the earliest has the last word.
void Sequence::ShowStart() {
  _shownTime = 0;
  for (size_t index = _steps.size(); index-- > 0;) {
    Step& step = _steps.at(index);
    step.IsDone = false;
    if (step.Child) step.Child->Reset();
  }
}

void Sequence::Release() {
  // The list is emptied first, so whatever the kills call finds no steps left.
  for (const Step& step : std::exchange(_steps, {}))
    if (step.Child) RunReporting([&] { step.Child->Kill(); });
}

bool Sequence::HasLostTarget() const {
  if (_target) return Tween::HasLostTarget();
  // A sequence of callbacks alone has no child to lose and lives on.
  const auto hasChild = [](const Step& step) { return step.Child != nullptr; };
  const auto hasTarget = [](const Step& step) { return step.Child && !step.Child->HasLostTarget(); };
  return std::ranges::any_of(_steps, hasChild) && std::ranges::none_of(_steps, hasTarget);
}

}  // namespace Tidewell
