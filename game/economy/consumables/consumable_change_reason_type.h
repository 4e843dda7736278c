#pragma once

#include "base/object/enum.h"

namespace Tidewell {

// The causes of a change of counts that quests and tasks tell apart.
enum class ConsumableChangeReasonType {
  NotSpecified,
  MarketBuy,
  MarketSell,
  BoatOrderComplete,
  CollectContract,
  BoatGiftReceived,
  RecoveryDecoration,
  RegattaTaskComplete,
  NotMarket,
  MineToolApply,
  MarketSellItem,
  Advertising,
  StorageUpgrade,
  StorageUpgradeOnlyByDiamonds
};
ENUM_NAMES(ConsumableChangeReasonType, NotSpecified, MarketBuy, MarketSell, BoatOrderComplete, CollectContract,
           BoatGiftReceived, RecoveryDecoration, RegattaTaskComplete, NotMarket, MineToolApply, MarketSellItem,
           Advertising, StorageUpgrade, StorageUpgradeOnlyByDiamonds);

}  // namespace Tidewell
