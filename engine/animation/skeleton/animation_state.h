#pragma once

#include <deque>
#include <map>

#include "engine/animation/skeleton/skeleton.h"
#include "engine/animation/skeleton/track_entry.h"

namespace Tidewell {

// Plays clips on a skeleton, on numbered tracks of which the higher lie over the lower. A handler may set and clear
// animations; the events that this causes follow when the present one has reached everybody.
class AnimationState final : public virtual Object {
public:
  explicit AnimationState(Ref<Skeleton> skeleton) : _skeleton(std::move(skeleton)) {}

  Event<Ref<TrackEntry>> OnStart;
  Event<Ref<TrackEntry>> OnComplete;  // After every play-through, loops too, and before the next entry starts.
  Event<Ref<TrackEntry>> OnEnd;       // Replaced, followed or cleared. An entry that has run out stays on its track.
  Event<std::string> OnClipEvent;

  // Replaces what plays and waits on the track. An unknown name is a NotFoundError.
  Ref<TrackEntry> SetAnimation(int track, std::string_view name, bool loop);

  // Starts `delay` seconds after the entry before it has next played through; on an empty track, after the delay.
  Ref<TrackEntry> AddAnimation(int track, std::string_view name, bool loop, float delay = 0);

  // When the last track goes, the skeleton stays as it stands.
  void ClearTrack(int track);
  void ClearTracks();

  Ref<TrackEntry> GetCurrent(int track) const;
  std::vector<Ref<TrackEntry>> Tracks() const;

  float TimeScale() const { return _timeScale; }
  void SetTimeScale(float scale) { _timeScale = scale; }

  void Update(float seconds);

private:
  enum class Happening { Start, Complete, End };

  bool IsCurrent(const TrackEntry& entry) const;  // Whether it plays on its track.
  void Advance(const Ref<TrackEntry>& entry, double seconds);
  void Replace(int track, const Ref<TrackEntry>& entry);
  void Publish();
  void Pose();

  Ref<Skeleton> _skeleton;
  std::map<int, Ref<TrackEntry>> _tracks;
  std::deque<std::pair<Happening, Ref<TrackEntry>>> _unpublished;
  std::vector<Skeleton::Layer> _layers;  // Of the last pose; kept for its room, as a skeleton is posed every frame.
  float _timeScale = 1;
  bool _isPublishing = false;
};

}  // namespace Tidewell
