#pragma once

#include <string>
#include <vector>

#include "engine/animation/clips/animation_channel.h"

namespace Tidewell {

// A named piece of movement with a length in seconds; docs/animation.md has the format. Times given to it count on
// through its loops.
class AnimationClip final : public virtual Object {
public:
  AnimationClip(std::string name, const Json& json, StoredReader& reader);

  // The time of a key or an event, which is the name of its member.
  static float ParseTime(std::string_view text, float length);

  const std::string& Name() const { return _name; }
  float Duration() const { return _duration; }
  const std::vector<AnimationChannel>& Channels() const { return _channels; }

  // The point of the clip that shows after playing for so long.
  float TimeInClip(double time, bool loops) const;

  // How often its end has been reached. A clip without length reaches it once, as soon as any time has passed.
  int64_t CompletionsAt(double time, bool loops) const;

  // The methods to call from `from` up to, but without, `to`; the end of a clip that does not loop is included.
  std::vector<std::string> EventsBetween(double from, double to, bool loops) const;

private:
  struct Cue {
    float Time;
    std::string Method;
  };

  void ReadEvents(const Json& events);

  std::string _name;
  float _duration;
  std::vector<AnimationChannel> _channels;
  std::vector<Cue> _events;
};

}  // namespace Tidewell
