/*
 * Drives a component through its life. Refresh compares what the flags and the owner's activity
 * ask for with the state last reached, and calls the hooks for the difference; SetEnabled,
 * SetHeldOff and Finish lead to it. Destroy just queues the component in SceneState, while Finish
 * runs the last hooks and takes it off its owner.
 */
#include "engine/scene/component.h"

#include <utility>

#include "base/diagnostics/console.h"
#include "engine/scene/method_call.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_state.h"

namespace Tidewell {

REGISTER_STORED(Component);

Ref<RectTransform> Component::GetRect() const { return _owner->GetRect(); }

void Component::SetEnabled(bool isEnabled) {
  if (_owner && _enabled != isEnabled) _owner->NoteWatchedChange();
  _enabled = isEnabled;
  if (_owner) Refresh();
}

void Component::SetHeldOff(bool isHeldOff) {
  if (std::exchange(_isHeldOff, isHeldOff) == isHeldOff) return;
  if (_owner) {
    _owner->NoteWatchedChange();
    Refresh();
  }
}

void Component::NoteChange() const {
  if (_owner) _owner->NoteWatchedChange();
}

void Component::Destroy() {
  if (!_isFinishing) SceneState::Current().DoomedComponents.emplace_back(this);
}

CancellationToken Component::Lifetime() {
  if (!_lifetime) _lifetime.emplace();
  // A token asked for after destruction comes already cancelled.
  if (_isDestroyed) _lifetime->Cancel();
  return _lifetime->Token();
}

bool Component::CallMethod(std::string_view name) {
  const Ref<Component> held = this;
  const NamedMethods::Method method = NamedMethods::Find(*this, name);
  if (method) method(*this);
  return method != nullptr;
}

// Calls the hooks that bring the component in line with its own flag, its hold and its owner's activity.
void Component::Refresh() {
  const Ref<Component> held = this;
  const auto isPresent = [this] { return _owner->IsActiveInHierarchy() && !_isFinishing; };
  if (isPresent() && !std::exchange(_isAwake, true)) RunReporting([this] { OnAwake(); });

  // Presence is asked again, as OnAwake may have switched the object off.
  const bool shouldRun = isPresent() && _enabled && !_isHeldOff;
  // The flag changes before the hook runs, so that a nested Refresh from within the hook compares
  // with the new state.
  if (std::exchange(_isRunning, shouldRun) == shouldRun) return;
  if (shouldRun) {
    // A component disabled before its start is queued again when enabled; `_isStarted` keeps
    // OnStart to one run.
    if (!_isStarted) SceneState::Current().Starting.emplace_back(this);
    RunReporting([this] { OnEnable(); });
  } else {
    _whileEnabled.Clear();
    RunReporting([this] { OnDisable(); });
  }
}

void Component::Start() {
  if (_isRunning && !std::exchange(_isStarted, true)) RunReporting([this] { OnStart(); });
}

void Component::Finish() {
  if (std::exchange(_isFinishing, true)) return;
  const Ref<Component> held = this;
  // With `_isFinishing` set this can only switch off, so OnDisable comes before OnDestroy, and a
  // component that never woke gets neither.
  Refresh();
  if (_isAwake) RunReporting([this] { OnDestroy(); });
  _isDestroyed = true;
  _whileEnabled.Clear();
  _whileAlive.Clear();
  if (_lifetime) _lifetime->Cancel();
  if (_owner->_isFinishing) return;
  _owner->NoteWatchedChange();
  if (_owner->_rect == this) {
    _owner->_rect = nullptr;
    _owner->NoteRearranged();
    _owner->CountHanging(true);
  }
  // `held` keeps the component alive while the list gives up its reference.
  std::erase(_owner->_components, held);
}

}  // namespace Tidewell
