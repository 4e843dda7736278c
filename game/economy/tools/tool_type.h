#pragma once

#include "base/object/enum.h"

namespace Tidewell {

// The tools that can be dragged onto an item. The numbers are fixed.
enum class ToolType {
  None,
  Sickle,
  CowBucket,
  Consumable,
  ChickenBasket,
  FlamingoComb,
  LamaShearer,
  OstrichBasket,
  Package,
  Chicken,
  Cow,
  Flamingo,
  Lama,
  Ostrich,
  ProductsStorageInstruments,
  SiloStorageInstruments,
  InsectBuy,
  InsectCollect,
  ChestKey,
  ChestLockpick,
  TreeCollect
};
ENUM_NAMES(ToolType, None, Sickle, CowBucket, Consumable, ChickenBasket, FlamingoComb, LamaShearer, OstrichBasket,
           Package, Chicken, Cow, Flamingo, Lama, Ostrich, ProductsStorageInstruments, SiloStorageInstruments,
           InsectBuy, InsectCollect, ChestKey, ChestLockpick, TreeCollect);

}  // namespace Tidewell
