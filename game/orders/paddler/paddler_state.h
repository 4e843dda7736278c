#pragma once

#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/configs/location_item_config.h"
#include "game/location_items/decorators/player_state_decorator.h"
#include "game/orders/model/order_type.h"

namespace Tidewell {

class CustomerConfig;
class ICondition;
class OrdersLevelConfig;

// The legacy state texts of a paddler.
struct PaddlerFlashStates {
  std::string Arrive = "arrive";
  std::string Ready = "ready";
  std::string Away = "away";
  std::string No = "no";

  STORED_RECORD(Arrive, Ready, Away, No);
};

// A paddler on the lagoon, who comes with one order at a time.
class PaddlerStateConfig final : public BaseStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;
  std::vector<std::string> Validate() const;

  Tidewell::OrderType OrderType() const { return _orderType; }
  const Ref<Tidewell::CustomerConfig>& CustomerConfig() const { return _customersConfig; }
  const Ref<Tidewell::OrdersLevelConfig>& OrdersLevelConfig() const { return _ordersLevelConfig; }
  const AssetReference& ArriveAwayClip() const { return _arriveAwayClip; }
  const AssetReference& ClickClip() const { return _clickClip; }
  const AssetReference& SendClip() const { return _sendClip; }
  const Ref<ICondition>& Condition() const { return _condition; }
  const PaddlerFlashStates& FlashStates() const { return _flashState; }
  const std::string& HidePointerAlias() const { return _hidePointerAlias; }

private:
  std::vector<AssetUid> GetConfigAssets() const override { return SetAssets({_arriveAwayClip, _clickClip, _sendClip}); }

  Tidewell::OrderType _orderType{};
  Ref<Tidewell::CustomerConfig> _customersConfig;
  Ref<Tidewell::OrdersLevelConfig> _ordersLevelConfig;
  AssetReference _arriveAwayClip;
  AssetReference _clickClip;
  AssetReference _sendClip;
  Ref<ICondition> _condition;  // Must hold for a tap to be served.
  PaddlerFlashStates _flashState;
  std::string _hidePointerAlias = "LensPointer";

  STORED(PaddlerStateConfig, BaseStateConfig, _orderType, _customersConfig, _ordersLevelConfig, _arriveAwayClip,
         _clickClip, _sendClip, _condition, _flashState, _hidePointerAlias);
};

// A paddler's item: its orders are stored with it, in the legacy layout too.
class PaddlerLocationItemConfig final : public LocationItemConfig {
protected:
  Ref<BaseLocationItemMigrationData> CreateMigrationData() const override;

  STORED(PaddlerLocationItemConfig, LocationItemConfig);
};

// In another player's town a paddler only waits on the lagoon, each one another customer.
class PlayerPaddlerStateDecorator final : public BasePlayerStateDecorator {
public:
  Task<> Enter() override;

private:
  static inline uint32_t _previousSelectedCustomer = 0;
};

class PlayerPaddlerStateDecoratorConfig final : public BaseStateDecoratorCreatorConfig<PlayerPaddlerStateDecorator> {
  STORED(PlayerPaddlerStateDecoratorConfig, Object);
};

}  // namespace Tidewell
