/*
 * Registers the adapters' types, and the two methods that clips call by name, and holds the bodies
 * that the header leaves out.
 */
#include "game/location_items/animations/animator_adapters.h"

#include "engine/scene/method_call.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {

REGISTER_STORED(AnimationBehaviourAdapter);
REGISTER_STORED(SimpleAnimatorAdapter);
REGISTER_STORED(AnimationStateBehaviour);
REGISTER_STORED(AnimatorEffect);
REGISTER_METHOD(AnimatorEffect, DestroyGameObject);
// A clip says "RaiseEvent" where the work that it shows is done.
REGISTER_METHOD(SimpleAnimatorAdapter, RaiseEvent);

Ref<SceneObject> SimpleAnimatorAdapter::TargetGameObject() const {
  return Alive(_targetGameObject) ? _targetGameObject.Lock() : Owner();
}

void AnimationStateBehaviour::OnStateMachineEnter(const Ref<Animator>&, const std::string&) {
  // The local copy keeps the callback alive while it runs, even if it calls Dispose or Initialize
  // on this behaviour.
  if (const Action callback = _onStateMachineEnter) callback();
}

void AnimatorEffect::DestroyGameObject() { Owner()->Destroy(); }

}  // namespace Tidewell
