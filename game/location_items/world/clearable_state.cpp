/*
 * Keeps an item in its state while other items cover it, and leaves through the Cleared exit once
 * none does. Entering the state just subscribes to two messages, removal and visibility updates,
 * and each of them can lead to LeaveUnlessCovered. A removal is first filtered by shared tiles;
 * the items provider then has the final word on whether anything still intersects.
 */
#include <algorithm>
#include <array>

#include "game/core/collections/lists.h"
#include "game/core/session/session.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/tiles/tiled_location_logic.h"
#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/states/base_state.h"
#include "game/profile/items/i_location_item_model.h"

namespace Tidewell {

enum class ClearableStateExitPoints { Cleared };

// Something that lies under other items of a tiled map, and moves on once none of them covers it any more.
class ClearableStateConfig final : public BaseStateConfig {
public:
  // Distances in cells from the item's own cell, which is itself not counted.
  struct ClearArea {
    int ColumnBackward = 0;
    int ColumnForward = 0;
    int RowBackward = 0;
    int RowForward = 0;
  };

  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;
  ClearArea GetClearArea() const {
    // Filled by position, so the order here must follow the order of ClearArea's fields.
    return {_columnBackwardDistance, _columnForwardDistance, _rowBackwardDistance, _rowForwardDistance};
  }

private:
  int _columnBackwardDistance = 0;
  int _columnForwardDistance = 0;
  int _rowBackwardDistance = 0;
  int _rowForwardDistance = 0;

  STORED(ClearableStateConfig, BaseStateConfig, _columnBackwardDistance, _columnForwardDistance, _rowBackwardDistance,
         _rowForwardDistance);
};

class ClearableState final : public BaseState<ClearableStateConfig> {
public:
  // Left, right, bottom and top of the clear area around the item.
  std::array<int, 4> GetItemRect() const {
    // With the item at (10, 5), columns 1 back and 2 forward, and rows 0 back and 3 forward, the
    // result is {9, 12, 5, 8}. Zero distances give the item's own cell.
    const auto area = Config().GetClearArea();
    const Vector2Int cell = Model()->AxialPosition();
    return {cell.X - area.ColumnBackward, cell.X + area.ColumnForward, cell.Y - area.RowBackward,
            cell.Y + area.RowForward};
  }

private:
  Task<> OnEnter() override {
    // Null on a location without tiled logic; OnRemoved then returns early, and visibility updates
    // alone can clear the item.
    _locationLogicProvider = As<ITiledLocationLogic>(LocationUtility::GetCurrentLocationLogic());
    _locationItemsProvider = Session::Provider::TryGet<ILocationItemsProvider>();
    CompositeDisposable += Message::LocationItem::Removed::Subscribe(this, &ClearableState::OnRemoved, 0);
    CompositeDisposable +=
        Message::LocationItem::UpdateVisibility::Subscribe(this, [this] { LeaveUnlessCovered(); }, 0);
    return {};
  }

  void OnRemoved(const Message::LocationItem::Removed& removed) {
    const auto self = _locationItemsProvider ? _locationItemsProvider->TryGetLocationItem(Model()->ItemId()) : nullptr;
    const auto tilesModule = _locationLogicProvider ? _locationLogicProvider->LocationTilesModule() : nullptr;
    ILocationTile::Tiles tiles;
    if (!self || !tilesModule || !tilesModule->TryGetTiles(self, tiles) || tiles.empty()) return;
    // One shared tile is enough: an item on tiles A and B was covered by a removed one on B and C.
    // Removals elsewhere on the map are ignored here.
    const bool wasOver = std::ranges::any_of(removed.Items, [&](const auto& entry) {
      ILocationTile::Tiles theirs;
      if (!entry.LocationItem || !tilesModule->TryGetTiles(entry.LocationItem, theirs)) return false;
      return std::ranges::any_of(theirs, [&](const Ref<ILocationTile>& tile) { return Contains(tiles, tile); });
    });
    if (wasOver) LeaveUnlessCovered();
  }

  void LeaveUnlessCovered() {
    // Another item may still lie on top after one is removed, so the intersection is asked for
    // anew. Without a provider the item stays where it is.
    if (!_locationItemsProvider || _locationItemsProvider->HasIntersection(Model()->ItemId())) return;
    InvokeExit(ClearableStateExitPoints::Cleared);
  }

  Ref<ITiledLocationLogic> _locationLogicProvider;
  Ref<ILocationItemsProvider> _locationItemsProvider;
};

REGISTER_STORED(ClearableStateConfig);

Ref<IState> ClearableStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<ClearableState>(model, item);
}

}  // namespace Tidewell
