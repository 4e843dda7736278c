/*
 * Builds the controller's states and transitions from JSON, and turns state names into indices.
 * States must be read before the entry and any-state transitions, whose targets are looked up in
 * the finished list and raise an error if missing.
 */
#include "engine/animation/controller/animator_controller.h"

#include <algorithm>

#include "base/text/format.h"

namespace Tidewell {
namespace {

AnimatorState ReadAnimatorState(const std::string& name, const Json& json, StoredReader& reader) {
  AnimatorState state{name, nullptr, json.Get("clip", name), json.Get("loop", false), json.Get("speed", 1.0f), {}, {}};
  if (const Json* const to = json.Find("to"))
    reader.At("to", [&] { state.Transitions = AnimatorTransition::ListFromJson(*to); });
  if (const Json* const list = json.Find("behaviours"))
    reader.At("behaviours", [&] { Detail::Codec<decltype(state.Behaviours)>::Read(*list, state.Behaviours, reader); });

  // What remains without the state's own members describes a clip. A state with "loop", "length"
  // and "head.x" keeps the last two and gets an OwnClip; one with "loop" alone keeps nothing and
  // relies on the skeleton clip named in SkeletonClip.
  Json clip = json;
  for (const char* const member : {"clip", "loop", "speed", "to", "behaviours"}) clip.Remove(member);
  if (!clip.Members().empty()) state.OwnClip = New<AnimationClip>(name, clip, reader);
  return state;
}

}  // namespace

REGISTER_STORED(AnimatorController);

size_t AnimatorController::IndexOf(std::string_view state) const {
  const auto found = std::ranges::find(_stateList, state, &AnimatorState::Name);
  if (found == _stateList.end()) throw NotFoundError(Format("there is no state \"{}\"", state));
  return static_cast<size_t>(found - _stateList.begin());
}

void AnimatorController::ReadStates(const Json& json, StoredReader& reader) {
  for (const auto& [name, state] : json.Members())
    reader.At(name, [&] { _stateList.push_back(ReadAnimatorState(name, state, reader)); });
  // A second pass, since a state may lead to one that is listed after it.
  for (const AnimatorState& state : _stateList) reader.At(state.Name, [&] { CheckTargets(state.Transitions); });
}

void AnimatorController::ReadEntry(const Json& json, StoredReader&) {
  _fromEntry = AnimatorTransition::ListFromJson(json);
  // IndexOf is called for its error alone. Exit gets no exemption here, as PickEntryState must end
  // in a state of the list.
  for (const AnimatorTransition& transition : _fromEntry) IndexOf(transition.Target());
}

void AnimatorController::ReadAny(const Json& json, StoredReader&) {
  _fromAny = AnimatorTransition::ListFromJson(json);
  CheckTargets(_fromAny);
}

void AnimatorController::CheckTargets(const std::vector<AnimatorTransition>& transitions) const {
  for (const AnimatorTransition& transition : transitions)
    if (transition.Target() != Exit) IndexOf(transition.Target());
}

}  // namespace Tidewell
