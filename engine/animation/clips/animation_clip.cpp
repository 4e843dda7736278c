/*
 * Reads a clip's channels and events, and converts play time that grows through the loops into a
 * point in the clip, a count of completions and the events due. Animator passes the times before
 * and after a step, so consecutive ranges meet without calling an event twice.
 */
#include "engine/animation/clips/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "base/math/scalar.h"
#include "base/text/text.h"

namespace Tidewell {

AnimationClip::AnimationClip(std::string name, const Json& json, StoredReader& reader)
    : _name(std::move(name)), _duration(json.Get("length", -1.0f)) {
  if (_duration < 0) throw FormatError("a clip needs a \"length\" of zero or more");
  // Read ahead of the loop, as channels need it wherever "ease" stands among the members.
  const Easing easing = json.Get("ease", Easing::InOutSine);
  for (const auto& [member, value] : json.Members()) {
    reader.At(member, [&] {
      if (member == "events")
        ReadEvents(value);
      else if (member != "length" && member != "ease")
        _channels.emplace_back(member, value, _duration, easing, reader);
    });
  }
}

float AnimationClip::ParseTime(std::string_view text, float length) {
  const auto time = text == "end" ? length : static_cast<float>(ParseDouble(text).value_or(-1));
  if (time < 0 || time > length) throw FormatError("this is no time inside the clip");
  return time;
}

float AnimationClip::TimeInClip(double time, bool loops) const {
  return static_cast<float>(loops && _duration > 0 ? std::fmod(time, _duration) : std::min<double>(time, _duration));
}

int64_t AnimationClip::CompletionsAt(double time, bool loops) const {
  if (time <= 0) return 0;
  return loops && _duration > 0 ? TruncateToInt64(time / _duration) : time >= _duration;
}

std::vector<std::string> AnimationClip::EventsBetween(double from, double to, bool loops) const {
  std::vector<std::string> methods;
  if (_events.empty()) return methods;
  const bool repeats = loops && _duration > 0;
  if (!repeats && CompletionsAt(from, false) > 0) return methods;
  // Reaching the end lifts the exclusive upper limit, so a cue exactly at the end is still called;
  // the test above keeps later steps from repeating it.
  if (!repeats && CompletionsAt(to, false) > 0) to = HUGE_VAL;

  // An event at the very end of a loop falls on the start of the next.
  const int64_t last = repeats ? CompletionsAt(to, true) : 0;
  // Hence the search begins one loop early: in a 2 s loop, a step from 4.0 to 4.1 finds the cue at
  // 2 s through loop 1, as 1 * 2 + 2 = 4.
  for (int64_t loop = std::max<int64_t>(CompletionsAt(from, repeats) - 1, 0); loop <= last; ++loop) {
    for (const Cue& cue : _events) {
      const double time = static_cast<double>(loop) * _duration + cue.Time;
      if (time >= from && time < to) methods.push_back(cue.Method);
    }
  }
  return methods;
}

void AnimationClip::ReadEvents(const Json& events) {
  for (const auto& [text, method] : events.Members()) {
    const float time = ParseTime(text, _duration);
    // Inserting at the upper bound keeps cues of equal time in the order they were read.
    _events.insert(std::ranges::upper_bound(_events, time, {}, &Cue::Time), {time, method.String()});
  }
}

}  // namespace Tidewell
