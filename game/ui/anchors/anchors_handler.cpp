/*
 * Finds the anchor for a gain among the current targets and falls back to the default anchor. The
 * lookups by consumable, item and type share FindForItem and FindOfType, which return null when
 * nothing matches, and OrDefault turns that null into the default. They differ in what they
 * report: a missing consumable or type is logged, a missing item is not.
 */
#include "game/ui/anchors/anchors_handler.h"

#include "base/text/format.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/economy/consumables/configs/item_consumable_config.h"

namespace Tidewell {

REGISTER_STORED(AnchorsHandler);

Ref<BaseAnchorTarget> AnchorsHandler::GetAnchor(const Ref<ItemConsumableConfig>& consumableConfig) const {
  // With no targets at all the default is the expected answer, so no error is logged.
  if (!consumableConfig || !AnchorsEnabled()) return _defaultAnchor;
  // Boosters skip the search, even if a counter for them is on the screen.
  if (consumableConfig->GetItemConsumableKind().Intersect(Global::Config::Kind::BoosterKind())) return _defaultAnchor;

  Ref<BaseAnchorTarget> anchor = FindForItem(*consumableConfig);
  if (!anchor && consumableConfig->Fake()) anchor = FindOfType(AnchorType::Fake);
  if (!anchor) Log::Error("Not found anchor by consumableConfig: " + consumableConfig->Uid());
  return OrDefault(anchor);
}

Ref<BaseAnchorTarget> AnchorsHandler::GetAnchor(const Ref<IItemConfig>& itemConfig) const {
  return OrDefault(itemConfig ? FindForItem(*itemConfig) : nullptr);
}

Ref<RectTransform> AnchorsHandler::GetAnchor(AnchorType anchorType) const {
  const Ref<BaseAnchorTarget> anchor = FindOfType(anchorType);
  if (!anchor) Log::Error(Format("Not found anchor by AnchorType: {0}", EnumName(anchorType)));
  // Reads the transform without a null check, so the default anchor must be set; OnValidate
  // reports when it is not.
  return OrDefault(anchor)->AnchorTransform();
}

void AnchorsHandler::OnValidate() {
  if (!_defaultAnchor) Log::Error("Not set defaultAnchor!");
}

Ref<BaseAnchorTarget> AnchorsHandler::FindForItem(const IItemConfig& item) const {
  const auto countsIt = [&](const ConsumableAnchorTarget& anchor) {
    return anchor.ItemConsumableConfig && anchor.ItemConsumableConfig->Uid() == item.Uid();
  };
  const auto storesIt = [&](const StorageAnchorTarget& anchor) {
    return anchor.GetStorageKind().Intersect(item.GetStorageKind());
  };
  const auto isOfItsKind = [&](const ItemConsumableKindAnchorTarget& anchor) {
    return anchor.GetItemConsumableKind().Intersect(item.GetItemConsumableKind());
  };
  // The order of these searches decides, not the order of the targets: a counter listed last still
  // beats a storage listed first.
  if (auto counter = GetTarget<ConsumableAnchorTarget>(countsIt)) return counter;
  if (auto storage = GetTarget<StorageAnchorTarget>(storesIt)) return storage;
  return GetTarget<ItemConsumableKindAnchorTarget>(isOfItsKind);
}

Ref<BaseAnchorTarget> AnchorsHandler::FindOfType(AnchorType anchorType) const {
  return GetTarget<DefaultAnchorTarget>(
      [&](const DefaultAnchorTarget& anchor) { return anchor.AnchorType == anchorType; });
}

}  // namespace Tidewell
