#pragma once

#include <functional>

#include "base/stored/asset_reference.h"
#include "base/time/time_span.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class IOrder;
class ItemConsumableConfig;

// What the pier popup can ask of the boat's orders. Orders are named by their ids.
struct PierPopupModel final : BaseUiElementModel {
  using Complete = std::function<void(std::string orderId, Action onComplete, Action onFailure)>;

  std::function<std::vector<Ref<IOrder>>()> GetOrders;
  Complete CompleteOrder;
  Complete CompleteOrderWithFreeBooster;
  std::function<void(std::string orderId)> SkipOder;
  std::function<void(std::string orderId)> SpeedUp;
  std::function<void(std::string orderId, std::string boosterUid)> SpeedUpBooster;
  std::function<bool()> CanTrade;
  std::function<TimeSpan()> GetTimeToArrival;  // Zero or less while the boat is at the pier.
  std::function<int(TimeSpan)> GetSpeedUpCost;
  std::function<std::pair<int, int>(std::string customer)> GetCustomerGiftsProgress;  // Needed, then counted.
  AssetReference ClickClip;
  AssetReference TradeClip;
  std::string CompleteOrderBoosterUid;
  std::string BenefitBoosterKind;
  std::string LocationItemUid;
  std::string SpeedUpBoosterId;
  std::vector<Ref<ItemConsumableConfig>> GiftToolsConsumables;
};

}  // namespace Tidewell
