#pragma once

#include "game/location_items/views/clickable_view.h"
#include "game/services/audio/audio_commands.h"

namespace Tidewell {

class SkeletonAnimation;

// Clips that one skeleton plays in a row.
class SpineAnimation {
public:
  // `onComplete` hears of every play-through for as long as the handle is held. A sequence of one or two clips that
  // ends in a loop reports nothing.
  Subscription Play(Action onComplete) const;

  // An empty sequence has nothing to wait for.
  bool IsComplete() const;
  bool IsEmpty() const { return _animations.empty(); }

private:
  Ref<SkeletonAnimation> _skeletonAnimation;
  std::vector<std::string> _animations;
  std::string _skinName;
  float _animationDelay = 0;  // Before the second clip, in seconds.
  bool _loopLastAnimation = false;

  STORED_RECORD(_skeletonAnimation, _animations, _skinName, _animationDelay, _loopLastAnimation);
};

// A view that plays its sequences together, with a sound, and reports once when all are through.
class SpineAnimationView : public ClickableView {
public:
  void Play(Action onAnimationComplete);

private:
  void CheckComplete();

  std::vector<SpineAnimation> _animations;
  AssetReferenceAudioClip _clip;
  int _clipLoops = 1;
  Action _onAnimationComplete;
  Subscriptions _playing;

  STORED(SpineAnimationView, ClickableView, _animations, _clip, _clipLoops);
};

// An animation's name and its weight, for views that pick one of several.
struct AnimationRate {
  std::string Name;
  float Rate = 0;

  STORED_RECORD(Name, Rate);
};

}  // namespace Tidewell
