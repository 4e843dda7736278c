/*
 * Lends click targets from one shared pool, so that simulated taps reuse objects instead of making
 * one each time.
 */
#include "game/location/input/pointer/click_targets.h"

#include "engine/scene/scene_object.h"
#include "game/core/pools/simple_pool.h"
#include "game/location/input/pointer/input_listener.h"

namespace Tidewell {
namespace {

SimplePool<Ref<GameObjectClickTarget>>& LentTargets() {
  static SimplePool<Ref<GameObjectClickTarget>> pool;
  return pool;
}

}  // namespace

PooledGameObjectClickTarget::PooledGameObjectClickTarget(Vector3 worldPosition, Ref<SceneObject> gameObject,
                                                         Ref<IInputVisualAppliance> visualAppliance)
    : _target(LentTargets().TryPop().value_or(nullptr)) {
  // The pool is empty on the first loan, and also when a tap is simulated while the only target is
  // still lent out.
  if (!_target) _target = New<GameObjectClickTarget>();
  _target->WorldPosition = worldPosition;
  _target->GameObject = std::move(gameObject);
  _target->VisualAppliance = std::move(visualAppliance);
}

PooledGameObjectClickTarget::~PooledGameObjectClickTarget() {
  _target->Dispose();
  // Dispose leaves this flag alone. Were it kept, the next borrower's tap would count as a
  // selection.
  _target->BySelection = false;
  LentTargets().TryPush(std::move(_target));
}

}  // namespace Tidewell
