/*
 * Plays clip sequences on skeletons and finds out when all of them are through. Play starts every
 * sequence and collects their subscriptions. Each completion then makes CheckComplete look at all
 * the sequences again, until the stored callback can be called.
 */
#include "game/location_items/animations/spine_animation_view.h"

#include <algorithm>

#include "engine/animation/skeleton/animation_state.h"
#include "engine/animation/skeleton/skeleton.h"
#include "engine/animation/skeleton_animation.h"

namespace Tidewell {

REGISTER_STORED(SpineAnimationView);

Subscription SpineAnimation::Play(Action onComplete) const {
  if (_animations.empty()) return {};
  _skeletonAnimation->GetSkeleton()->SetSkin(_skinName);
  const auto state = _skeletonAnimation->State();
  for (size_t index = 0; index < _animations.size(); ++index) {
    const bool loops = _loopLastAnimation && index + 1 == _animations.size();
    // The first clip replaces what is on track 0, and the rest queue up behind it.
    if (index == 0)
      state->SetAnimation(0, _animations[index], loops);
    else
      state->AddAnimation(0, _animations[index], loops, index == 1 ? _animationDelay : 0);
  }
  if (_loopLastAnimation && _animations.size() < 3) return {};
  return state->OnComplete.Subscribe(std::move(onComplete));
}

bool SpineAnimation::IsComplete() const {
  if (_animations.empty()) return true;
  const auto entry = _skeletonAnimation->State()->GetCurrent(0);
  // A finished clip with another queued behind it is not the end of the sequence.
  return entry && entry->IsComplete() && !entry->Next();
}

void SpineAnimationView::Play(Action onAnimationComplete) {
  _onAnimationComplete = std::move(onAnimationComplete);
  // Drops the subscriptions of an earlier Play, whose callback has just been replaced and will not
  // be called.
  _playing.Clear();
  for (const SpineAnimation& animation : _animations)
    _playing += animation.Play(Bind(this, &SpineAnimationView::CheckComplete));
  if (_clip.IsSet()) PlayEffectCommand{_clip, _clipLoops}.Execute().Forget();
  // Nothing to play is played through at once.
  if (std::ranges::all_of(_animations, &SpineAnimation::IsEmpty)) CheckComplete();
}

void SpineAnimationView::CheckComplete() {
  if (!_onAnimationComplete || !std::ranges::all_of(_animations, &SpineAnimation::IsComplete)) return;
  _playing.Clear();
  // The callback is taken out of the field before it runs, so it may call Play again and its new
  // callback is not wiped.
  std::exchange(_onAnimationComplete, nullptr)();
}

}  // namespace Tidewell
