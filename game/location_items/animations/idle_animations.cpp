/*
 * Keeps idle items moving without having them all move alike. Two components drive a skeleton's
 * track 0 and choose the next clip when OnComplete reports the end of a pass: one steps through a
 * list, the other picks at random. The fragment acts once, at initialization, and shifts the
 * starting point of an animator's first state. All three draw on the engine's shared random
 * source.
 */
#include "base/text/text.h"
#include "engine/animation/animator.h"
#include "engine/animation/controller/animator_controller.h"
#include "engine/animation/skeleton/animation_state.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/loop/engine.h"
#include "engine/loop/time.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "game/location_items/views/base_view.h"

namespace Tidewell {
namespace {

// `count` must be above zero, since an empty list has no valid index; both callers rule that out
// first.
size_t RandomIndexBelow(size_t count) { return Engine::Current().GetRandom().Range(0, static_cast<int>(count)); }

}  // namespace

// Plays a list of clips round and round, after a random delay so that neighbours do not move in step.
class SpineAnimationLoop final : public Component {
  void OnValidate() override {
    if (!_skeletonAnimation) _skeletonAnimation = Owner()->GetComponent<SkeletonAnimation>();
  }

  void OnEnable() override { StartLoop().Forget(); }
  // Stops a start that is still waiting out its delay, and renews the source so that the next
  // OnEnable gets a fresh token.
  void OnDisable() override { _pendingStart.CancelAndRenew(); }

  Task<> StartLoop() {
    const float delay = Engine::Current().GetRandom().Range(_minRandomStartDelay, _maxRandomStartDelay);
    co_await Delay(FromSeconds(delay), _pendingStart.Token());
    // Subscribed after the delay, so clips that end during the wait do not advance the list, and
    // before Play, so the end of the first clip is heard.
    WhileEnabled(_skeletonAnimation->State()->OnComplete.Subscribe(this, &SpineAnimationLoop::OnComplete));
    // After a start clip the index is -1, so the next step gives (-1 + 1) = 0, the head of the
    // list. Without one, clip 0 plays now and the next step goes to 1.
    _currentAnimationIndex = IsBlank(_startAnimationName) ? 0 : -1;
    Play(IsBlank(_startAnimationName) ? _animationNames.at(0) : _startAnimationName);
  }

  void OnComplete(const Ref<TrackEntry>& completed) {
    // With a start clip and an empty list, the start clip plays once and nothing follows.
    if (_animationNames.empty()) return;
    // A random pick may repeat the clip just played. In order, the index wraps: with three clips,
    // 2 leads to (2 + 1) % 3 = 0. The restart goes by name, even when the start clip is also in
    // the list: A, B, C with B as start plays B, A, B, A.
    if (_pickRandomAnimation)
      _currentAnimationIndex = static_cast<int>(RandomIndexBelow(_animationNames.size()));
    else if (_restartOnStartAnimation && completed->Name() == _startAnimationName)
      _currentAnimationIndex = 0;
    else
      _currentAnimationIndex = (_currentAnimationIndex + 1) % static_cast<int>(_animationNames.size());
    Play(_animationNames.at(_currentAnimationIndex));
  }

  // Not looped, because the end of each clip is what makes OnComplete choose the next.
  void Play(const std::string& name) const { _skeletonAnimation->State()->SetAnimation(0, name, false); }

  Ref<SkeletonAnimation> _skeletonAnimation;
  std::string _startAnimationName;
  std::vector<std::string> _animationNames;
  bool _pickRandomAnimation = false;
  float _minRandomStartDelay = 0;
  float _maxRandomStartDelay = 0;
  bool _restartOnStartAnimation = true;
  int _currentAnimationIndex = -1;
  CancellationSource _pendingStart;

  STORED(SpineAnimationLoop, Component, _skeletonAnimation, _startAnimationName, _animationNames, _pickRandomAnimation,
         _minRandomStartDelay, _maxRandomStartDelay, _restartOnStartAnimation);
};

// Loops a random clip for at least its minimum time, then picks again.
class RandomSpineAnimation final : public Component {
  struct Animation {
    std::string _name;
    TimeSpan _minimumDuration{};

    STORED_RECORD(_name, _minimumDuration);
  };

  void OnValidate() override {
    if (!_skeletonAnimation) _skeletonAnimation = Owner()->GetComponent<SkeletonAnimation>();
  }

  void OnEnable() override {
    if (_animations.empty()) return;
    WhileEnabled(_skeletonAnimation->State()->OnComplete.Subscribe(this, [this] {
      // A looped clip completes on every pass, so changes fall on the end of a pass and never cut
      // one short. A clip of 2 seconds with a minimum of 5 gives way at about 6.
      if (Time::GameTime() > _earliestChange) PlayRandom();
    }));
    PlayRandom();
  }

  void PlayRandom() {
    const Animation& animation = _animations.at(RandomIndexBelow(_animations.size()));
    _earliestChange = Time::GameTime() + animation._minimumDuration;
    _skeletonAnimation->State()->SetAnimation(0, animation._name, true);
  }

  Ref<SkeletonAnimation> _skeletonAnimation;
  std::vector<Animation> _animations;
  TimeSpan _earliestChange{};

  STORED(RandomSpineAnimation, Component, _skeletonAnimation, _animations);
};

// Starts a view's animator somewhere in its first state, so that equal items do not move in step.
class AnimationStartAtRandomFrame final : public IFragment {
  Task<> Initialize() override {
    // The second argument is a share of the state's length: 0.5 starts it halfway through. Without
    // an animator, a controller or a state, nothing is played.
    if (Alive(_animator) && _animator->Controller() && !_animator->Controller()->States().empty())
      _animator->Play(_animator->Controller()->States().front().Name, Engine::Current().GetRandom().Range(0.0f, 1.0f));
    return {};
  }

  void Release() override {}

  Ref<Animator> _animator;

  STORED(AnimationStartAtRandomFrame, Object, _animator);
};

REGISTER_STORED(SpineAnimationLoop);
REGISTER_STORED(RandomSpineAnimation);
REGISTER_STORED(AnimationStartAtRandomFrame);

}  // namespace Tidewell
