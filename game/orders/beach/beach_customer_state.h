#pragma once

#include <functional>

#include "base/object/enum.h"
#include "base/time/time_span.h"
#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/configs/location_item_config.h"
#include "game/location_items/decorators/player_state_decorator.h"
#include "game/orders/model/order_type.h"

namespace Tidewell {

class BeachCustomerView;
class BeachOrderController;
class CustomerConfig;
class ILocationItem;
class ILocationItemModel;
class IOrder;
class OrdersGiftConfig;
class OrdersLevelConfig;
class Sprite;
class TimeCostsConfig;

// Where a beach customer is in its visit. The record keeps the name.
enum class BeachCustomerSubState {
  NoOrder,
  WaitingForCustomer,
  ReadyOnBike,
  ReadyOnChair,
  Eating,
  EatingDone,
  Failed,
  Gift
};
ENUM_NAMES(BeachCustomerSubState, NoOrder, WaitingForCustomer, ReadyOnBike, ReadyOnChair, Eating, EatingDone, Failed,
           Gift);

// Where an older map had the deck chair.
struct FlashDeck {
  std::string Uid;
  uint32_t ItemId = 0;
  int Row = 0;
  int Column = 0;
  std::string StateDefault;

  bool IsValid() const { return Column != 0 && Row != 0 && !Uid.empty() && !StateDefault.empty(); }

  STORED_RECORD(Uid, ItemId, Row, Column, StateDefault);
};

// A customer on the beach, who comes by bike, eats what it is served on the deck chair and, after a chain of orders,
// gives a gift.
class BeachCustomerStateConfig final : public BaseStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;
  std::vector<std::string> Validate() const;

  const Ref<Sprite>& RedSmileIcon() const { return _redSmileIcon; }
  const Ref<Sprite>& GreenSmileIcon() const { return _greenSmileIcon; }
  Tidewell::OrderType OrderType() const { return _orderType; }
  const std::vector<Ref<CustomerConfig>>& CustomerConfigs() const { return _customersConfigs; }
  const Ref<Tidewell::OrdersLevelConfig>& OrdersLevelConfig() const { return _ordersLevelConfig; }
  const Ref<Tidewell::TimeCostsConfig>& TimeCostsConfig() const { return _timeCostsConfig; }
  const Ref<Tidewell::OrdersGiftConfig>& OrdersGiftConfig() const { return _ordersGiftConfig; }
  TimeSpan WaitingOrderDuration() const { return Seconds(_waitingOrderDuration); }
  TimeSpan EatingDuration() const { return Seconds(_eatingDuration); }
  int MaxOrdersQuantity() const { return _maxOrdersQuantity; }
  const AssetReference& ClickClip() const { return _clickClip; }
  const AssetReference& ArriveClip() const { return _arriveClip; }
  const AssetReference& DepartClip() const { return _departClip; }
  const AssetReference& SendClip() const { return _sendClip; }
  const AssetReference& OrderDonePopup() const { return _orderDonePopup; }
  const Tidewell::FlashDeck& FlashDeck() const { return _flashDeck; }

private:
  std::vector<AssetUid> GetConfigAssets() const override {
    return SetAssets({_clickClip, _arriveClip, _departClip, _sendClip, _orderDonePopup});
  }

  Ref<Sprite> _redSmileIcon;
  Ref<Sprite> _greenSmileIcon;
  Tidewell::OrderType _orderType{};
  std::vector<Ref<CustomerConfig>> _customersConfigs;
  Ref<Tidewell::OrdersLevelConfig> _ordersLevelConfig;
  Ref<Tidewell::TimeCostsConfig> _timeCostsConfig;
  Ref<Tidewell::OrdersGiftConfig> _ordersGiftConfig;
  int _waitingOrderDuration = 0;  // Seconds on the chair for the next order, and away after leaving.
  int _eatingDuration = 0;
  int _maxOrdersQuantity = 0;  // Orders in a chain.
  AssetReference _clickClip;
  AssetReference _arriveClip;
  AssetReference _departClip;
  AssetReference _sendClip;
  AssetReference _orderDonePopup;  // The chain gift's popup.
  Tidewell::FlashDeck _flashDeck;

  STORED(BeachCustomerStateConfig, BaseStateConfig, _redSmileIcon, _greenSmileIcon, _orderType, _customersConfigs,
         _ordersLevelConfig, _timeCostsConfig, _ordersGiftConfig, _waitingOrderDuration, _eatingDuration,
         _maxOrdersQuantity, _clickClip, _arriveClip, _departClip, _sendClip, _orderDonePopup, _flashDeck);
};

// How a customer saved by an older version is turned into its record: the visit it had then, and the order it ate.
class BeachLocationItemMigrationSettings final : public virtual Object {
public:
  int FeedTime() const { return _feedTime; }

private:
  int _feedTime = 3600;  // Seconds from the start of eating to the end of the migrated order.
  std::string _flashUid;
  int _flashCol = 0;
  int _flashRow = 0;

  STORED(BeachLocationItemMigrationSettings, Object, _feedTime, _flashUid, _flashCol, _flashRow);
};

class BeachCustomerLocationItemConfig final : public LocationItemConfig {
protected:
  Ref<BaseLocationItemMigrationData> CreateMigrationData() const override;

private:
  Ref<BeachLocationItemMigrationSettings> _locationItemMigrationData = New<BeachLocationItemMigrationSettings>();

  STORED(BeachCustomerLocationItemConfig, LocationItemConfig, _locationItemMigrationData);
};

// What every sub-state of a customer is given.
struct BeachCustomerStateContext final : Object {
  Ref<BeachCustomerView> View;
  Ref<BeachOrderController> OrderController;
  std::function<void(BeachCustomerSubState)> SwitchState;
  std::function<BeachCustomerSubState()> CurrentSubState;
  std::function<int()> GetGiftCounter;
  std::function<void(int)> SetGiftCounter;
  Ref<BeachCustomerStateConfig> Config;
  Ref<ILocationItemModel> Model;
  Ref<ILocationItem> LocationItem;
  std::string SpeedupBoosterUid;
};

class ISubState : public virtual Object {
public:
  virtual BeachCustomerSubState SubState() const = 0;
  virtual Task<> OnEnter() = 0;
  virtual void OnExit() {}
  virtual void OnEatingCompleted(Ref<IOrder>) {}
  virtual void OnOrderCreated(Ref<IOrder>) {}
  // The orders in hand are known: restored at the start, or a new one made.
  virtual void OnOrdersChanged() {}
  virtual void OnStartEating() {}
  virtual void OnClick() {}
  virtual void Dispose() = 0;
};

// The eight sub-states, built once for a customer's entry.
std::vector<Ref<ISubState>> CreateBeachSubStates(const Ref<BeachCustomerStateContext>& context);

// In another player's town a beach customer only shows one of its poses.
class PlayerBeachStateDecorator final : public BasePlayerStateDecorator {
public:
  Task<> Enter() override;
};

class PlayerBeachStateDecoratorConfig final : public BaseStateDecoratorCreatorConfig<PlayerBeachStateDecorator> {
  STORED(PlayerBeachStateDecoratorConfig, Object);
};

}  // namespace Tidewell
