#include "game/ui/popups/confirmations/armed_press.h"

#include "base/async/task.h"
#include "engine/canvas/pointer/event_system.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {

namespace {

Task<> After(TimeSpan delay, CancellationToken token, Action then) {
  co_await DelayRealTime(delay, token);
  then();
}

}  // namespace

void ArmedPress::Arm(Object* owner, const Ref<SceneObject>& control, Action standDown) {
  Disarm();
  _isArmed = true;
  ++Armed;
  _standDown = std::move(standDown);
  _press = EventSystem::OnAnyPress().Subscribe(owner,
                                               [this, control = Weak<SceneObject>(control)](const PointerEvent& press) {
                                                 const Ref<SceneObject> held = control.Lock();
                                                 const Ref<SceneObject>& pressed = press.CurrentRaycast.Target;
                                                 if (!held || !pressed || !pressed->IsChildOf(*held)) StandDown();
                                               });
  // Cancelled with the press, the wait ends before it could reach this.
  After(ARMED_FOR, _timer.Token(), [this] { StandDown(); }).Forget();
}

void ArmedPress::Disarm() {
  if (_isArmed) --Armed;
  _isArmed = false;
  _press.Reset();
  _timer.CancelAndRenew();
  _standDown = nullptr;
}

void ArmedPress::StandDown() {
  if (!_isArmed) return;
  const Action standDown = std::move(_standDown);
  Disarm();
  if (standDown) standDown();
}

}  // namespace Tidewell
