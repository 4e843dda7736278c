#pragma once

#include <string>
#include <vector>

#include "base/async/cancellation.h"
#include "game/location_items/placement/place_location_item_controller.h"

namespace Tidewell {

class BaseLocationItemConfig;
class ItemConsumableConfig;

// Places an item that a consumable stands for, such as dynamite; a player who holds none of it (none that no lit
// dynamite has claimed yet) is offered some, and places nothing this time.
class PlaceExpeditionLocationItemCommand {
public:
  PlaceExpeditionLocationItemCommand(Ref<BaseLocationItemConfig> locationItemConfig,
                                     Ref<ItemConsumableConfig> itemConsumableConfig, std::string analyticReason,
                                     std::vector<std::string> uiMarks);

  Task<> Execute(this PlaceExpeditionLocationItemCommand self);

  CancellationToken Token;

private:
  Task<> Place(this PlaceExpeditionLocationItemCommand self);

  Ref<BaseLocationItemConfig> _locationItemConfig;
  Ref<ItemConsumableConfig> _itemConsumableConfig;
  std::string _analyticReason;
  std::vector<std::string> _uiMarks;
};

struct PlaceItemControllerFactory {
  static constexpr char DYNAMITE_LOCATION_ITEM_CONFIG_UID[] = "location_dynamite";

  static Ref<PlaceLocationItemController> CreateController(const Ref<BaseLocationItemConfig>& config,
                                                           std::vector<std::string> uiMarks);
};

// Dynamite starts where the second dynamite lesson points, while that lesson runs; else at the middle of the view.
class PlaceDynamiteItemController final : public PlaceLocationItemController {
public:
  static constexpr char DYNAMITE_TUTORIAL_2[] = "quest:location_1_dynamite_tutorial_2";
  static constexpr char DYNAMITE_TUTORIAL_2_GS[] = "quest:location_1_gs_dynamite_tutorial_2";
  static constexpr char DYNAMITE_TUTORIAL_2_SUB_QUEST_UID[] = "2";
  static constexpr char DYNAMITE_TUTORIAL_ACTION_NAME[] = "dynamite_button_arrow_2";

  using PlaceLocationItemController::PlaceLocationItemController;

  Task<bool> Place(OnCompleteCallback onComplete, Ref<ItemConsumableConfig> itemConsumableConfig,
                   std::string analyticReason) override;

  // The lesson's arrow cell, if the lesson runs.
  static std::optional<Vector2Int> TutorialCell();
};

}  // namespace Tidewell
