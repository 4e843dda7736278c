#pragma once

#include <functional>

#include "base/events/event.h"
#include "base/math/vector.h"
#include "game/narrative/pointers/pointer_models.h"

namespace Tidewell {

class SceneObject;

// A finger that drags a tool from its slot to the selected item, again and again.
class TutorialFingerModel final : public UiPointerModel {
public:
  void EnableAnimation() {
    if (FingerAnimationEnableEvent.HasSubscribers()) FingerAnimationEnableEvent.Invoke();
  }
  void DisableAnimation() {
    if (FingerAnimationDisableEvent.HasSubscribers()) FingerAnimationDisableEvent.Invoke();
  }

  std::function<Vector3()> StartMove;  // Unset: the pivot.
  std::function<Vector3()> EndMove;    // Unset: the origin.
  // Places what the finger carries under the parent; false when there is nothing to carry.
  std::function<bool(Ref<SceneObject>)> TryGetDragObject;
  Action OnComplete;

  Event<> FingerAnimationDisableEvent;
  Event<> FingerAnimationEnableEvent;
};

}  // namespace Tidewell
