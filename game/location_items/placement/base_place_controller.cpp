/*
 * Keeps the state shared by placings of a new item and announces its moves. BeginAt and UpdateTo
 * store the preview's world position and then publish it; the grid cell is worked out from that
 * position on request. The interface parts named by the marks are hidden and shown through one
 * remembered flag.
 */
#include "game/location_items/placement/base_place_controller.h"

#include "engine/scene/scene_object.h"
#include "game/location/grid/location_grid.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/configs/base_location_state_config.h"
#include "game/location_items/configs/shop_product_trait.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/placement/placement_preview.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/services/content/commands/asset_references.h"
#include "game/ui/framework/commands/mark_commands.h"

namespace Tidewell {

// The preview is read from the member, since the parameter has been moved from by then; this
// relies on _locationItemConfig being declared before _preview.
BasePlaceController::BasePlaceController(Ref<BaseLocationItemConfig> config, std::vector<std::string> uiMarks)
    : _locationItemConfig(std::move(config)),
      _preview(_locationItemConfig->GetTrait<IShopProductTrait>()->Preview()),
      _locationGrid(Placement::Grid()),
      _uiMarks(std::move(uiMarks)) {}

Vector2Int BasePlaceController::AxialPosition() const { return _locationGrid->GetAxialPosition(_worldPosition); }

Vector2Int BasePlaceController::Dimensions() const { return _locationItemConfig->Dimensions(); }

Ref<Context> BasePlaceController::GetContext() const { return LocationItemsUtility::Provider()->GetContext(); }

Task<> BasePlaceController::PreloadView() const {
  // Loads the view of the start state alone; without such a state, or with no view set for it, the
  // task returned has nothing to wait for.
  for (const auto& state : _locationItemConfig->StateConfigs())
    if (state->StateId() == _locationItemConfig->StartStateId() && state->ViewReference().IsSet())
      return Load<SceneObject>(state->ViewReference());
  return {};
}

void BasePlaceController::SetMarkedPartsVisible(bool isVisible) {
  // The flag starts as true, so a first call with true sends no commands, nor does repeating the
  // last value.
  if (std::exchange(_areMarkedPartsVisible, isVisible) == isVisible) return;
  for (const std::string& mark : _uiMarks) SetTargetsVisibilityCommand(isVisible, {mark}, false).Execute().Forget();
}

void BasePlaceController::BeginAt(Vector3 delta, Vector3 position) {
  // Stored before the message goes out, so a listener that asks this controller for its cell gets
  // the new one.
  _worldPosition = position;
  Message::LocationItem::Placing::Begin::Publish(this, delta, position);
}

void BasePlaceController::UpdateTo(Vector3 delta, Vector3 position) {
  _worldPosition = position;
  Message::LocationItem::Placing::Update::Publish(this, delta, position);
}

}  // namespace Tidewell
