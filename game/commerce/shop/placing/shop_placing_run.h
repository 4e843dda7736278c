#pragma once

#include "base/async/task.h"
#include "base/math/vector.h"
#include "game/commerce/shop/placing_result.h"
#include "game/commerce/shop/popup/shop_item_states.h"

namespace Tidewell {

class BaseLocationItemConfig;
class ShopConfirmPlacePopupModel;

// The player chooses a spot for an entry, pays, and gets the item; for some entries again and again. It outlives the
// cell that starts it.
class ShopPlacingRun final : public virtual Object {
public:
  ShopPlacingRun(Ref<ShopItemModel> model, Ref<BaseShopItemState> state, Ref<BaseLocationItemConfig> config,
                 AssetReference placedClip);

  // With the mover and its confirm popup; at first where the item was dropped, if it was. One run at a time.
  Task<> StartMove(std::optional<Vector3> dropPosition);

  // With a preview that follows the finger. False when a copy could not be placed or paid for.
  Task<bool> PlaceByDragging();

private:
  bool IsStored() const { return Is<StoredItemState>(_state); }
  std::string NewItemState() const;
  bool HasAnotherCopy(int standing) const;
  Task<Vector2Int> FindFreeCell();
  Task<PlacingResult> PlaceCopy(Vector2Int startCell, Ref<ShopConfirmPlacePopupModel> popup);
  void ShowPrice(ShopConfirmPlacePopupModel& popup) const;

  Ref<ShopItemModel> _model;
  Ref<BaseShopItemState> _state;
  Ref<BaseLocationItemConfig> _config;
  AssetReference _placedClip;
};

}  // namespace Tidewell
