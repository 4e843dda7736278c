/*
 * Runs a state machine in the loop's Animation stage. An update first performs a queued jump, then
 * advances the play time, which calls clip events and update hooks, then takes at most one
 * transition and shows the clip. Play only queues a jump, so events and hooks may call it without
 * changing the state under the running step. They may also disable or destroy the animator, hence
 * the repeated checks between steps.
 */
#include "engine/animation/animator.h"

#include <algorithm>

#include "base/diagnostics/console.h"
#include "engine/animation/animation_events.h"
#include "engine/animation/skeleton_graphic.h"
#include "engine/animation/skeleton_renderer.h"
#include "engine/loop/time.h"

namespace Tidewell {

REGISTER_STORED(Animator);

void Animator::Play(std::string_view state, float normalizedTime) {
  _jump = Jump{_controller->IndexOf(state), normalizedTime};
}

AnimatorStateInfo Animator::CurrentState() const {
  if (!_state) return {};
  const float length = _clip ? _clip->Duration() : 0;
  // A 2 s clip after 3 s gives 1.5; without a length the value is 0 until time passes and 1 from
  // then on.
  return {Current().Name, length, static_cast<float>(length > 0 ? _time / length : _time > 0)};
}

float Animator::LengthOf(std::string_view state) const {
  const auto clip = ClipOf(_controller->States().at(_controller->IndexOf(state)));
  return clip ? clip->Duration() : 0;
}

// Finds parts for the error that a missing one raises. A skeleton clip named like its state is
// passed over, since that is the default name and such a state may have no clip.
void Animator::OnValidate() {
  if (!_controller) return;
  for (const AnimatorState& state : _controller->States()) {
    if (state.OwnClip)
      for (const AnimationChannel& channel : state.OwnClip->Channels()) ScenePoser::Find(Owner(), channel.Part());
    else if (state.SkeletonClip != state.Name)
      FindSkeleton()->Data()->GetAnimation(state.SkeletonClip);
  }
}

void Animator::OnEnable() {
  if (_controller && !_controller->States().empty())
    WhileEnabled(Loop::On(Stage::Animation).Subscribe(this, &Animator::Update));
}

void Animator::OnDisable() {
  // Disabling only the component keeps the state; an inactive object queues a fresh start, unless
  // a Play is waiting already.
  if (!Owner()->IsActiveInHierarchy() && !_jump) _jump = Jump{std::nullopt, 0};
}

void Animator::Update() {
  if (!IsActiveAndEnabled()) return;
  // The jump is cleared before entering, so a Play from a hook inside Enter is kept for the next
  // update. A jump is queued from construction on, which gives Advance a state to read.
  if (_jump) Enter(*std::exchange(_jump, std::nullopt));
  const bool isAtEnd = Advance(Time::DeltaTime());
  if (!IsActiveAndEnabled()) return;
  // A Play made during this step wins over transitions, whose triggers then stay set.
  if (const auto jump = _jump ? std::nullopt : TakeTransition(isAtEnd)) Enter(*jump);
  if (IsAlive()) Show();
}

// Whether a play-through has ended: in this step for a loop, at any time before for a state that plays once.
bool Animator::Advance(float seconds) {
  const AnimatorState& state = Current();
  const double before = std::exchange(_time, _time + seconds * std::max(_speed * state.Speed, 0.0f));
  if (_clip)
    for (const auto& method : _clip->EventsBetween(before, _time, state.Loops)) CallAnimationEvent(*Owner(), method);
  Tell(&AnimatorBehaviour::OnStateUpdate);

  if (!_clip || _clip->Duration() == 0) return true;
  // For a 2 s loop, going from 3.9 to 4.1 raises the completions from 1 to 2, so this step is an
  // end. A single play compares with 0 and stays at its end.
  return _clip->CompletionsAt(_time, state.Loops) > (state.Loops ? _clip->CompletionsAt(before, true) : 0);
}

std::optional<Animator::Jump> Animator::TakeTransition(bool isAtEnd) {
  const auto jumpAlong = [this](const AnimatorTransition& transition) {
    const bool exits = transition.Target() == AnimatorController::Exit;
    return Jump{exits ? std::nullopt : std::optional(_controller->IndexOf(transition.Target())), 0};
  };
  for (const AnimatorTransition& transition : _controller->AnyStateTransitions()) {
    // Only a trigger starts a state again; a bool that stays set would do so in every frame.
    const bool mayTake = transition.Target() != Current().Name || transition.TestsTrigger(_parameters);
    if (mayTake && transition.TryTake(_parameters, isAtEnd)) return jumpAlong(transition);
  }
  for (const AnimatorTransition& transition : Current().Transitions)
    if (transition.TryTake(_parameters, isAtEnd)) return jumpAlong(transition);
  return std::nullopt;
}

void Animator::Enter(Jump jump) {
  // The exit hooks must run before _state changes, or they would reach the new state's behaviours.
  if (_state) Tell(&AnimatorBehaviour::OnStateExit);
  _state = jump.State ? *jump.State : PickEntryState();
  _skeleton = FindSkeleton();
  _clip = ClipOf(Current());
  _time = _clip ? std::max(jump.NormalizedTime, 0.0f) * _clip->Duration() : 0;
  Tell(&AnimatorBehaviour::OnStateEnter);
}

size_t Animator::PickEntryState() {
  // These hooks run before the entry transitions are tested, so parameters they set count in the
  // choice.
  for (const Attached& attached : Behaviours())
    if (!attached.State && IsAlive())
      RunReporting([&] { attached.Behaviour->OnStateMachineEnter(this, _controller->Name()); });
  for (const AnimatorTransition& transition : _controller->EntryTransitions())
    if (transition.TryTake(_parameters, true)) return _controller->IndexOf(transition.Target());
  return 0;
}

void Animator::Show() {
  const float time = _clip ? _clip->TimeInClip(_time, Current().Loops) : 0;
  if (_skeleton && _clip && !Current().OwnClip) _skeleton->Show({{_clip, time, 1}});
  // For a state that plays a skeleton clip OwnClip is null, which puts back what an earlier clip
  // changed on scene objects.
  _poser.Show(Owner(), Current().OwnClip, time);
}

void Animator::Tell(Hook hook) {
  for (const Attached& attached : Behaviours())
    if (IsAlive() && (!attached.State || attached.State == _state))
      RunReporting([&] { (*attached.Behaviour.*hook)(this, CurrentState()); });
}

// The copies are made on first use and kept. Those of the whole controller come first, so Tell
// reaches them before a state's own.
const std::vector<Animator::Attached>& Animator::Behaviours() {
  if (_behaviours) return *_behaviours;
  auto& all = _behaviours.emplace();
  if (!_controller) return all;
  for (const auto& behaviour : _controller->Behaviours()) all.push_back({DeepCopy(behaviour), std::nullopt});
  for (size_t index = 0; index < _controller->States().size(); ++index)
    for (const auto& behaviour : _controller->States()[index].Behaviours) all.push_back({DeepCopy(behaviour), index});
  return all;
}

Ref<AnimationClip> Animator::ClipOf(const AnimatorState& state) const {
  if (state.OwnClip) return state.OwnClip;
  const auto skeleton = FindSkeleton();
  return skeleton ? skeleton->Data()->FindAnimation(state.SkeletonClip) : nullptr;
}

Ref<Skeleton> Animator::FindSkeleton() const {
  if (const auto renderer = Owner()->GetComponent<SkeletonRenderer>()) return renderer->GetSkeleton();
  const auto graphic = Owner()->GetComponent<SkeletonGraphic>();
  return graphic ? graphic->GetSkeleton() : nullptr;
}

}  // namespace Tidewell
