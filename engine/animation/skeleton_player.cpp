/*
 * Plays clips on the skeleton that the derived component supplies. The animation state is made on
 * first request and kept until it is reset; the animation stage moves it on, and its clip events
 * go to the component's owner.
 */
#include "engine/animation/skeleton_player.h"

#include "engine/animation/animation_events.h"
#include "engine/loop/time.h"
#include "engine/scene/component.h"

namespace Tidewell {

const Ref<AnimationState>& SkeletonPlayer::State() {
  // Nothing is stored while there is no skeleton, so a later call tries again.
  if (_state || !GetSkeleton()) return _state;
  _state = New<AnimationState>(GetSkeleton());
  _state->SetTimeScale(_timeScale);
  _state->OnClipEvent.Subscribe(this, &SkeletonPlayer::OnClipEvent).Detach();
  if (!_animation.empty()) _state->SetAnimation(0, _animation, _loop);
  return _state;
}

std::string SkeletonPlayer::AnimationName() {
  const auto entry = State() ? State()->GetCurrent(0) : nullptr;
  return entry ? entry->Name() : "";
}

void SkeletonPlayer::SetAnimationName(const std::string& name) {
  if (name.empty())
    State()->ClearTrack(0);
  else if (name != AnimationName())
    State()->SetAnimation(0, name, _loop);
}

Subscription SkeletonPlayer::Run() {
  // Update only advances a state that exists, so it is made here.
  State();
  return Loop::On(Stage::Animation).Subscribe(this, &SkeletonPlayer::Update);
}

void SkeletonPlayer::Update() {
  if (_state && IsAlive()) _state->Update(Time::DeltaTime());
}

void SkeletonPlayer::OnClipEvent(const std::string& method) {
  CallAnimationEvent(*dynamic_cast<Component&>(*this).Owner(), method);
}

}  // namespace Tidewell
