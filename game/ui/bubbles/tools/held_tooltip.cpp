/*
 * Builds info tooltips for scene objects and ties the presenter that shows one to the life of a
 * subscription.
 */
#include "game/ui/bubbles/tools/held_tooltip.h"

#include "engine/scene/scene_object.h"
#include "game/location/input/pointer/pointer_components.h"
#include "game/ui/tooltips/tooltip_presenters.h"

namespace Tidewell {

Ref<InfoTooltipModel> InfoTooltipFor(const Ref<SceneObject>& target, std::string key) {
  const auto tooltip = New<InfoTooltipModel>();
  tooltip->TargetRectTransform = target->GetRect();
  tooltip->DescriptionKey = [key = std::move(key)] { return key; };
  return tooltip;
}

Subscription ShowWhileHeld(const Ref<BaseUiElementModel>& tooltip, const Ref<SceneObject>& part) {
  // Inactive children count too, so that a part hidden now can answer a touch once it is turned
  // on.
  tooltip->ObserverComponents = part->GetComponentsInChildren<IObserverComponent>(Inactive::Include);
  // The closure holds the presenter, so the caller must keep the subscription for as long as the
  // tooltip should work.
  return Subscription::OnEnd([presenter = New<DelayedShowTooltipPresenter>(tooltip)] { presenter->Dispose(); });
}

}  // namespace Tidewell
