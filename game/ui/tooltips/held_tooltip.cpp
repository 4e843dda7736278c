/*
 * Ties a tooltip model to the observer components under a part, and builds the presenter that
 * shows it for a hold or a press. The returned subscription owns that presenter and disposes of it
 * at its end.
 */
#include "game/ui/tooltips/held_tooltip.h"

#include "engine/scene/scene_object.h"
#include "game/location/input/pointer/pointer_components.h"
#include "game/ui/tooltips/tooltip_presenters.h"

namespace Tidewell {

namespace {

template <class TPresenter>
Subscription ListenTo(const Ref<BaseUiElementModel>& tooltip, const Component& part) {
  // Filled in before the presenter is built, since the model is all that it receives. Inactive
  // children are included.
  tooltip->ObserverComponents = part.Owner()->GetComponentsInChildren<IObserverComponent>(Inactive::Include);
  return Subscription::OnEnd([presenter = New<TPresenter>(tooltip)] { presenter->Dispose(); });
}

}  // namespace

Subscription ShowWhileHeld(const Ref<BaseUiElementModel>& tooltip, const Component& part) {
  return ListenTo<DelayedShowTooltipPresenter>(tooltip, part);
}

Subscription ShowWhilePressed(const Ref<BaseUiElementModel>& tooltip, const Component& part) {
  return ListenTo<DelayedHideTooltipPresenter>(tooltip, part);
}

}  // namespace Tidewell
