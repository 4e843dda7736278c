/*
 * Turns a click into a tooltip with the details of the item under it. The click target is resolved
 * to an item, either through the view on the object that was hit or, for a click on the ground, by
 * what is drawn at that point. The item's live view then supplies the pivot that the tooltip hangs
 * on. One tooltip at most is held, and both the next one and the release of the module dispose of
 * it.
 */
#include "game/location_items/provider/item_inspector.h"

#include "base/text/format.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "game/core/collections/lists.h"
#include "game/core/messages/input_messages.h"
#include "game/core/scene/renderer_controller.h"
#include "game/location/input/pointer/click_targets.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/states/state.h"
#include "game/location_items/views/base_view.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/services/cheats/i_cheat_service.h"
#include "game/ui/tooltips/simple_tooltip.h"
#include "game/ui/tooltips/tooltip_presenters.h"

namespace Tidewell {
namespace {

// Tests the bounds of the renderers, not their pixels, so a point in an empty corner of the art
// counts as well. An item without a live view is drawn nowhere.
bool IsDrawnAt(const ILocationItem& item, Vector2 point) {
  const Ref<IView> view = LiveViewOf(item);
  return view && std::ranges::any_of(view->GetRendererController()->Renderers(),
                                     [&](const Ref<Renderer>& renderer) { return renderer->Bounds().Contains(point); });
}

// Items that take no taps are found by their art.
Ref<ILocationItem> ClickedItem(const Ref<IClickTarget>& target) {
  const Ref<ILocationItemsProvider> provider = LocationItemsUtility::Provider();
  if (const auto object = As<GameObjectClickTarget>(target)) {
    const auto view = object->GameObject->GetComponent<BaseView>();
    // An object that carries no view ends the search here; the items drawn behind it are not
    // tried.
    return view ? provider->TryGetLocationItem(view->ItemId()) : nullptr;
  }
  const auto ground = As<WorldClickTarget>(target);
  if (!ground) return nullptr;
  return Find(provider->GetLocationItems(),
              [&](const auto& item) { return IsDrawnAt(*item, ground->WorldPosition.XY()); });
}

}  // namespace

Task<> ItemInspector::OnInitialize() {
  // Asked once, at the start: without cheats there is no subscription at all. The tooltips
  // parameter is asked again at each click, so it can be switched while the module runs.
  if (CheatUtility::IsCheatEnabled())
    _clicks = Message::Input::Click::Subscribe(
        this, [this](const Message::Input::Click& click) { OnClick(click.ClickTarget); });
  return {};
}

void ItemInspector::OnRelease() {
  _clicks.Reset();
  HideTooltip();
}

void ItemInspector::OnClick(const Ref<IClickTarget>& target) {
  const Ref<ILocationItem> item =
      CheatUtility::IsCheatEnabled(CheatParameters::Tooltips) ? ClickedItem(target) : nullptr;
  const Ref<IView> view = item ? LiveViewOf(*item) : nullptr;
  // A click that finds no item leaves the tooltip already on screen where it is.
  if (!view) return;

  const auto model = New<SimpleTooltipModel>();
  // The tooltip can outlast the item's view, so it holds the pivot weakly and gets null once that
  // is gone.
  model->GetPivot = [top = Weak<IPivot>(view->GetPivot(PivotType::Top))] { return Alive(top) ? top.Lock() : nullptr; };
  // The active state needs no check of its own, because a live view is only found through one.
  model->Title = "uid: " + item->Uid() + "\nstate: " + item->ActiveState()->StateId();
  model->Description = Format("pos: cols: {0}, rows: {1}\n", item->Model()->Column(), item->Model()->Row()) +
                       Format("size: cols: {0}, rows: {1}\n", item->Dimensions().X, item->Dimensions().Y);
  HideTooltip();
  _tooltip = New<SimpleTooltipPresenter<SimpleTooltipModel>>(model);
  _tooltip->ShowTarget();
}

void ItemInspector::HideTooltip() {
  // The field is emptied before the disposal, so a repeated call finds nothing left to dispose of.
  if (const auto tooltip = std::exchange(_tooltip, nullptr)) tooltip->Dispose();
}

}  // namespace Tidewell
