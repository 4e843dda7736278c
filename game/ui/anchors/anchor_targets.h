/*
 * Defines the places that gains can fly to. Four of the kinds add one key, which AnchorsHandler
 * compares with the item or type it looks for. The other two add none and can be told apart only
 * by their class.
 */
#pragma once

#include "game/economy/consumables/configs/item_config.h"
#include "game/economy/storage/storage_kind.h"
#include "game/ui/targets/base_ui_target.h"

namespace Tidewell {

class ItemConsumableConfig;

// A place on the screen that gains fly to, such as a counter.
class BaseAnchorTarget : public BaseUiTarget {
public:
  Ref<RectTransform> AnchorTransform() const { return GetRect(); }

  // The sound of an arrival; it may be unset.
  const AssetReference& GetClip() const { return _getClip; }

private:
  AssetReference _getClip;

  STORED(BaseAnchorTarget, BaseUiTarget, _getClip);
};

// Fake is also the second choice for a fake consumable that has no anchor of its own.
enum class AnchorType { Shop, Fake };
ENUM_NAMES(AnchorType, Shop, Fake);

class DefaultAnchorTarget final : public BaseAnchorTarget {
public:
  // The member hides the enum of the same name, so the type needs its namespace.
  Tidewell::AnchorType AnchorType = Tidewell::AnchorType::Shop;

  STORED(DefaultAnchorTarget, BaseAnchorTarget, AnchorType);
};

class EmptyAnchorTarget final : public BaseAnchorTarget {
  STORED(EmptyAnchorTarget, BaseAnchorTarget);
};

class ConsumableAnchorTarget final : public BaseAnchorTarget {
public:
  // May be unset; such an anchor matches no item.
  Ref<Tidewell::ItemConsumableConfig> ItemConsumableConfig;

  STORED(ConsumableAnchorTarget, BaseAnchorTarget, ItemConsumableConfig);
};

class StorageAnchorTarget final : public BaseAnchorTarget {
public:
  // Compared by overlap, so one storage anchor can serve several kinds.
  StorageKind GetStorageKind() const { return _storageKind; }

private:
  StorageKind _storageKind;

  STORED(StorageAnchorTarget, BaseAnchorTarget, _storageKind);
};

class ItemConsumableKindAnchorTarget final : public BaseAnchorTarget {
public:
  ItemConsumableKind GetItemConsumableKind() const { return _itemConsumableKind; }

private:
  ItemConsumableKind _itemConsumableKind;

  STORED(ItemConsumableKindAnchorTarget, BaseAnchorTarget, _itemConsumableKind);
};

class BattlePassScoreAnchorTarget final : public BaseAnchorTarget {
  STORED(BattlePassScoreAnchorTarget, BaseAnchorTarget);
};

}  // namespace Tidewell
