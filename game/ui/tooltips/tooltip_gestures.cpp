/*
 * Connects a tooltip model to the pointer gestures on a part of the interface. Each function gives
 * the model the part's observer components, builds the presenter for its gesture and returns a
 * subscription that disposes of it.
 */
#include "game/ui/tooltips/tooltip_gestures.h"

#include "engine/scene/scene_object.h"
#include "game/location/input/pointer/pointer_components.h"
#include "game/ui/tooltips/tooltip_presenters.h"

namespace Tidewell {

namespace {

template <class TPresenter, class... TOptions>
Subscription ListenTo(const Ref<BaseUiElementModel>& tooltip, const Component& part, TOptions... options) {
  // The presenter gets the model but not the part, so the components to observe must be in the
  // model first.
  tooltip->ObserverComponents = part.Owner()->GetComponentsInChildren<IObserverComponent>(Inactive::Include);
  return Subscription::OnEnd([presenter = New<TPresenter>(tooltip, options...)] { presenter->Dispose(); });
}

}  // namespace

Subscription ShowWhileHeld(const Ref<BaseUiElementModel>& tooltip, const Component& part) {
  return ListenTo<DelayedShowTooltipPresenter>(tooltip, part);
}

Subscription ShowWhileHoveredOrHeld(const Ref<BaseUiElementModel>& tooltip, const Component& part) {
  // Collected once, as both presenters share this model. ListenTo builds a single presenter, so it
  // does not serve here.
  tooltip->ObserverComponents = part.Owner()->GetComponentsInChildren<IObserverComponent>(Inactive::Include);
  return Subscription::OnEnd(
      [held = New<DelayedShowTooltipPresenter>(tooltip), hovered = New<HoverTooltipPresenter>(tooltip)] {
        hovered->Dispose();
        held->Dispose();
      });
}

Subscription ShowWhilePressed(const Ref<BaseUiElementModel>& tooltip, const Component& part, float lifetime) {
  // Options are passed on by position: the empty AssetReference fills the place before the
  // lifetime.
  return ListenTo<DelayedHideTooltipPresenter>(tooltip, part, AssetReference(), lifetime);
}

Subscription ShowOnTap(const Ref<BaseUiElementModel>& tooltip, const Component& part, float lifetime) {
  return ListenTo<LayoutTooltipPresenter>(tooltip, part, AssetReference(), lifetime);
}

}  // namespace Tidewell
