#pragma once

#include "engine/scene/component.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

// A tooltip model of that type, which stands beside `target`, says what `say` fills in.
template <class TModel, class TSay>
Ref<TModel> TooltipBeside(const Component& target, const TSay& say) {
  const auto tooltip = New<TModel>();
  tooltip->TargetRectTransform = target.GetRect();
  say(*tooltip);
  return tooltip;
}

// Shows the tooltip whenever the player holds a finger on `part` for a moment (that press is then no click), until
// the subscription is dropped. It listens to every part under `part`.
Subscription ShowWhileHeld(const Ref<BaseUiElementModel>& tooltip, const Component& part);

// The same for a tooltip of that type beside `part`.
template <class TModel, class TSay>
Subscription ShowWhileHeld(const Component& part, const TSay& say) {
  return ShowWhileHeld(TooltipBeside<TModel>(part, say), part);
}

// The same, and also while the mouse rests on `part`: for what a tap spends, whose price must show before the tap.
Subscription ShowWhileHoveredOrHeld(const Ref<BaseUiElementModel>& tooltip, const Component& part);

template <class TModel, class TSay>
Subscription ShowWhileHoveredOrHeld(const Component& part, const TSay& say) {
  return ShowWhileHoveredOrHeld(TooltipBeside<TModel>(part, say), part);
}

// Shows the tooltip from a press on `part` to its release, lingering after a short tap (`lifetime` seconds from the
// press, if it is above 0), until the subscription is dropped. For popups, where a tap has nothing else to do.
Subscription ShowWhilePressed(const Ref<BaseUiElementModel>& tooltip, const Component& part, float lifetime = -1);

template <class TModel, class TSay>
Subscription ShowWhilePressed(const Component& part, const TSay& say, float lifetime = -1) {
  return ShowWhilePressed(TooltipBeside<TModel>(part, say), part, lifetime);
}

// A tap on `part` shows the tooltip and the next one hides it, as do `lifetime` seconds, if it is above 0, and the
// tooltip's flags; until the subscription is dropped.
Subscription ShowOnTap(const Ref<BaseUiElementModel>& tooltip, const Component& part, float lifetime = -1);

template <class TModel, class TSay>
Subscription ShowOnTap(const Component& part, const TSay& say, float lifetime = -1) {
  return ShowOnTap(TooltipBeside<TModel>(part, say), part, lifetime);
}

}  // namespace Tidewell
