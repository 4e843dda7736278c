#pragma once

#include "base/events/event.h"
#include "engine/canvas/pointer/pointer_event.h"
#include "game/core/lifetime/initializable.h"

namespace Tidewell {

class IVisibilityAnimation;

// Owns the one veil behind the popups.
class VeilPresenter final : public virtual IInitializable {
public:
  VeilPresenter(Ref<SceneObject> veilTemplate, Ref<SceneObject> parent)
      : _veilTemplate(std::move(veilTemplate)), _parent(std::move(parent)) {}

  void Initialize() override;
  void Release() override;

  // At that place among the popups. A veil that was not there fades in; one that was changes at once.
  void Show(int siblingIndex, float alphaMultiplier);
  void Hide();

  // Not while closing is suspended.
  Event<PointerEvent> OnClick;

  Ref<SceneObject> Object() const { return _veilObject; }

private:
  Ref<SceneObject> _veilTemplate;
  Ref<SceneObject> _parent;
  Ref<SceneObject> _veilObject;
  Ref<IVisibilityAnimation> _veilAnimator;
  Subscriptions _subscriptions;
  bool _isClickIgnored = false;
};

}  // namespace Tidewell
