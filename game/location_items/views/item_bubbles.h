#pragma once

#include "game/location_items/views/view.h"
#include "game/services/content/commands/load_commands.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

// A new model for a bubble that stands on one of a view's pivots. With the item's uid, opening the bubble takes away
// the hint pointer over such items.
template <class TModel>
Ref<TModel> NewBubbleModel(const Ref<IView>& view, PivotType pivot, std::string rootLocationItemUid = {}) {
  const auto model = New<TModel>();
  model->GetPivot = Bind(view, [view = view.Get(), pivot] { return view->GetPivot(pivot); });
  model->RootLocationItemUid = std::move(rootLocationItemUid);
  return model;
}

// Loads beforehand the template of a bubble that comes up only once play brings the player near, as an explorer walks
// up to a chest, so that its first showing costs that frame nothing. Loaded templates stay cached.
template <class TModel>
Task<> PreloadBubbleTemplate() {
  co_await AssetLoading::TryLoad(TypeNameOf<TModel>(), {});
}

// Both skip a presenter that is not there.
template <class... Presenters>
void HideAll(const Presenters&... presenters) {
  ((presenters ? presenters->HideTarget() : void()), ...);
}

template <class... Presenters>
void DisposeAll(Presenters&... presenters) {
  ((presenters ? std::exchange(presenters, nullptr)->Dispose() : void()), ...);
}

}  // namespace Tidewell
