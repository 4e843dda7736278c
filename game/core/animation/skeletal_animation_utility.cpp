/*
 * Helpers for skeleton animations: copying skins and tracks between object trees, reading
 * durations, setting alpha and playing lists of names. Playing a list once queues it all on track
 * 0 beforehand, while the endless cycle is driven by events of the state: each completion sets the
 * next name, and a foreign start ends it.
 */
#include "game/core/animation/skeletal_animation_utility.h"

#include "base/text/text.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {
namespace {

// Kept alive by its handlers on the state, until it drops them.
class LoopedSequence final : public virtual Object {
public:
  LoopedSequence(const Ref<AnimationState>& state, std::vector<std::string> names)
      : _state(state), _names(std::move(names)) {}

  // The first entry is set before the handlers are attached, so EndUnlessOwn has an entry to
  // compare with from its first call.
  void Start() {
    PlayNext();
    const Ref<LoopedSequence> self = this;
    _subscriptions += _state->OnComplete.Subscribe([self] { self->PlayNext(); });
    _subscriptions += _state->OnStart.Subscribe([self](const Ref<TrackEntry>& entry) { self->EndUnlessOwn(entry); });
  }

private:
  void PlayNext() {
    _entry = _state->SetAnimation(0, _names.at(_animationIndex), false);
    // Three names give the indexes 0, 1, 2, 0. An empty list never gets here, since at() throws
    // first.
    _animationIndex = (_animationIndex + 1) % _names.size();
  }

  // Entries are compared, not track numbers, so a foreign start on another track ends the cycle
  // too.
  void EndUnlessOwn(const Ref<TrackEntry>& started) {
    // Clearing drops the handlers that own this object; the local reference keeps it alive until
    // the method returns.
    const Ref<LoopedSequence> held = this;
    if (started != _entry) _subscriptions.Clear();
  }

  // Weak, because the state's handlers hold this object and a strong reference back would form a
  // cycle.
  Weak<AnimationState> _state;
  std::vector<std::string> _names;
  size_t _animationIndex = 0;
  Ref<TrackEntry> _entry;
  Subscriptions _subscriptions;
};

}  // namespace

void CopySkeletonSettings(const Ref<SceneObject>& source, const Ref<SceneObject>& target, bool copySkin,
                          bool copyAnimation) {
  const auto sources = source->GetComponentsInChildren<SkeletonAnimation>(Inactive::Include);
  if (sources.empty()) return;
  const auto targets = target->GetComponentsInChildren<SkeletonAnimation>(Inactive::Include);
  if (sources.size() != targets.size()) return;

  for (size_t index = 0; index < sources.size(); ++index) {
    const std::string& skin = sources[index]->GetSkeleton()->Skin();
    if (copySkin && !skin.empty()) targets[index]->GetSkeleton()->SetSkin(skin);
    if (!copyAnimation) continue;
    // Tracks that only the target plays are left running, as nothing is cleared first.
    for (const auto& entry : sources[index]->State()->Tracks())
      targets[index]->State()->SetAnimation(entry->TrackIndex(), entry->Name(), entry->Loop());
  }
}

std::optional<float> TryGetAnimationDuration(const Ref<SkeletonData>& data, std::string_view animationName) {
  const auto clip = data->FindAnimation(animationName);
  return clip ? std::optional(clip->Duration()) : std::nullopt;
}

std::optional<float> TryGetAnimationDuration(const Ref<SkeletonPlayer>& player, std::string_view animationName) {
  return TryGetAnimationDuration(player->GetSkeleton()->Data(), animationName);
}

// A missing animation gives 0, just like an empty one; TryGetAnimationDuration tells them apart.
float GetAnimationDuration(const Ref<SkeletonPlayer>& player, std::string_view animationName) {
  return TryGetAnimationDuration(player, animationName).value_or(0);
}

float GetAlpha(const Ref<AnimatorSkeleton>& renderer) {
  return renderer->GetSkeleton() ? renderer->GetSkeleton()->Alpha() : 0;
}

void SetAlpha(const Ref<AnimatorSkeleton>& renderer, float alpha) {
  if (renderer->GetSkeleton()) renderer->GetSkeleton()->SetAlpha(alpha);
}

void PlayAnimations(const Ref<AnimationState>& state, bool loopLastAnimation,
                    const std::vector<std::string>& animationNames, float timeScale) {
  state->ClearTracks();
  // The last name is recognised by its address, not its text: in "idle", "walk", "idle" only the
  // third entry loops.
  for (const std::string& name : animationNames)
    if (!IsBlank(name))
      state->AddAnimation(0, name, loopLastAnimation && &name == &animationNames.back())->SetTimeScale(timeScale);
}

void PlayLoopedSequence(const Ref<AnimationState>& state, std::vector<std::string> animationNames) {
  New<LoopedSequence>(state, std::move(animationNames))->Start();
}

}  // namespace Tidewell
