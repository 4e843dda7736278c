/*
 * Moves the current entry of each track through its clip, hands over to the entries queued behind
 * it and poses the skeleton. Replace changes the tracks but only queues what happened; Publish,
 * which must follow it, tells the handlers in order. Handlers may change the tracks at any of
 * these points, so entries are held by Ref and checked again after calls.
 */
#include "engine/animation/skeleton/animation_state.h"

#include <algorithm>

namespace Tidewell {

Ref<TrackEntry> AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
  // The lookup comes before Replace, so an unknown name leaves the track as it was.
  const auto entry = New<TrackEntry>(track, _skeleton->Data()->GetAnimation(name), loop);
  Replace(track, entry);
  Publish();
  return entry;
}

Ref<TrackEntry> AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
  const auto entry = New<TrackEntry>(track, _skeleton->Data()->GetAnimation(name), loop);
  entry->_delayLeft = std::max(delay, 0.0f);
  if (Ref<TrackEntry> last = GetCurrent(track)) {
    while (last->_next) last = last->_next;
    last->_next = entry;
  } else {
    Replace(track, entry);
    Publish();
  }
  return entry;
}

void AnimationState::ClearTrack(int track) {
  Replace(track, nullptr);
  Publish();
}

void AnimationState::ClearTracks() {
  // Tracks() is a copy, as Replace erases from the map.
  for (const auto& entry : Tracks()) Replace(entry->_track, nullptr);
  Publish();
}

Ref<TrackEntry> AnimationState::GetCurrent(int track) const {
  const auto found = _tracks.find(track);
  return found == _tracks.end() ? nullptr : found->second;
}

bool AnimationState::IsCurrent(const TrackEntry& entry) const {
  const auto found = _tracks.find(entry._track);
  return found != _tracks.end() && found->second.Get() == &entry;
}

std::vector<Ref<TrackEntry>> AnimationState::Tracks() const {
  std::vector<Ref<TrackEntry>> entries;
  for (const auto& [track, entry] : _tracks) entries.push_back(entry);
  return entries;
}

void AnimationState::Update(float seconds) {
  const Ref<AnimationState> held = this;
  // Most skeletons play on one track: it needs no list of the tracks, which handlers may change as it plays.
  if (_tracks.size() == 1) {
    const Ref<TrackEntry> entry = _tracks.begin()->second;
    Advance(entry, seconds * std::max(_timeScale, 0.0f));
  } else {
    // A handler of one track may replace the entry of a later one, which the copied list still
    // names.
    for (const auto& entry : Tracks())
      if (IsCurrent(*entry)) Advance(entry, seconds * std::max(_timeScale, 0.0f));
  }
  Pose();
}

void AnimationState::Advance(const Ref<TrackEntry>& entry, double seconds) {
  // The delay takes its share first: with 0.5 left and an update of 0.8, the clip plays for 0.3.
  const double waiting = std::min(entry->_delayLeft, seconds);
  entry->_delayLeft -= waiting;
  const AnimationClip& clip = *entry->_animation;
  // After a jump from 1 to 3 the events from 1 on are raised; after a jump back to 0.4 play
  // resumes from there.
  const double before = std::min(entry->_updatedTime, entry->_time);
  entry->_time += (seconds - waiting) * std::max(entry->_timeScale, 0.0f);
  entry->_updatedTime = entry->_time;

  const bool completes = clip.CompletionsAt(entry->_time, entry->_loops) > clip.CompletionsAt(before, entry->_loops);
  for (const auto& method : clip.EventsBetween(before, entry->_time, entry->_loops))
    OnClipEvent.InvokeReporting(method);
  // A clip event's handler may have replaced the entry, which then neither completes nor hands
  // over.
  if (!IsCurrent(*entry)) return;
  if (completes) {
    _unpublished.emplace_back(Happening::Complete, entry);
    Publish();
  }

  // If a handler of the completion replaced the entry, Replace has cut this link and nothing
  // follows.
  const Ref<TrackEntry> next = entry->_next;
  if (!next) return;
  // The delay runs from the update after the one that made the entry due; without a delay it
  // starts at once.
  if (next->_isDue)
    next->_delayLeft -= seconds;
  else
    next->_isDue = completes || (entry->IsComplete() && (!entry->_loops || clip.Duration() == 0));
  if (!next->_isDue || next->_delayLeft > 0) return;
  // Advance reads the same field: a remainder of -0.1 would add 0.1 seconds of play.
  next->_delayLeft = 0;
  Replace(entry->_track, next);
  Publish();
}

void AnimationState::Replace(int track, const Ref<TrackEntry>& entry) {
  if (const auto former = GetCurrent(track)) {
    // Drops the whole queue behind the former entry; those entries never started, so they raise no
    // End.
    former->_next = nullptr;
    _unpublished.emplace_back(Happening::End, former);
    _tracks.erase(track);
  }
  if (!entry) return;
  _tracks[track] = entry;
  _unpublished.emplace_back(Happening::Start, entry);
}

void AnimationState::Publish() {
  // A call from within a handler returns here, and the loop already running raises what it queued.
  if (std::exchange(_isPublishing, true)) return;
  const Ref<AnimationState> held = this;
  while (!_unpublished.empty()) {
    const auto [what, entry] = std::move(_unpublished.front());
    _unpublished.pop_front();
    const auto raise = [&](auto& source) {
      (what == Happening::Start      ? source.OnStart
       : what == Happening::Complete ? source.OnComplete
                                     : source.OnEnd)
          .InvokeReporting(entry);
    };
    raise(*entry);
    raise(*this);
    if (what != Happening::End) continue;

    // Its handlers may hold the entry.
    entry->OnStart.Clear();
    entry->OnComplete.Clear();
    entry->OnEnd.Clear();
  }
  _isPublishing = false;
  Pose();
}

void AnimationState::Pose() {
  if (_tracks.empty()) return;
  _layers.clear();
  for (const auto& [track, entry] : _tracks)
    _layers.push_back({entry->_animation, entry->_animation->TimeInClip(entry->_time, entry->_loops), entry->_alpha});
  _skeleton->Show(_layers);
}

}  // namespace Tidewell
