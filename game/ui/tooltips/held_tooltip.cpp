#include "game/ui/tooltips/held_tooltip.h"

#include "engine/scene/scene_object.h"
#include "game/location/input/pointer/pointer_components.h"
#include "game/ui/tooltips/tooltip_presenters.h"

namespace Tidewell {

namespace {

template <class TPresenter>
Subscription ListenTo(const Ref<BaseUiElementModel>& tooltip, const Ref<SceneObject>& part) {
  tooltip->ObserverComponents = part->GetComponentsInChildren<IObserverComponent>(Inactive::Include);
  return Subscription::OnEnd([presenter = New<TPresenter>(tooltip)] { presenter->Dispose(); });
}

}  // namespace

Ref<InfoTooltipModel> InfoTooltipFor(const Ref<SceneObject>& target, std::string key) {
  const auto tooltip = New<InfoTooltipModel>();
  tooltip->TargetRectTransform = target->GetRect();
  tooltip->DescriptionKey = [key = std::move(key)] { return key; };
  return tooltip;
}

Subscription ShowWhileHeld(const Ref<BaseUiElementModel>& tooltip, const Ref<SceneObject>& part) {
  return ListenTo<DelayedShowTooltipPresenter>(tooltip, part);
}

Subscription ShowWhilePressed(const Ref<BaseUiElementModel>& tooltip, const Ref<SceneObject>& part) {
  return ListenTo<DelayedHideTooltipPresenter>(tooltip, part);
}

}  // namespace Tidewell
