#pragma once

#include "base/async/task_source.h"
#include "game/core/providers/i_provider.h"
#include "game/core/providers/logic_module.h"
#include "game/core/timers/timers_controller.h"
#include "game/economy/energy/cafeteria/energy_factory_config.h"
#include "game/economy/energy/cafeteria/energy_factory_order.h"
#include "game/location/lifecycle/location_messages.h"

namespace Tidewell {

class IUserLevelProvider;

// The cafeteria's six orders, as the building, the quests and the testers' tools reach them.
class IEnergyFactoryModule : public virtual ILogicModule {
public:
  virtual const Ref<IEnergyFactoryConfig>& Config() const = 0;
  virtual bool IsAnyReady() const = 0;

  // Fills the slots that are empty, and saves and announces them all.
  virtual Task<EnergyFactoryOrders> GetOrders() = 0;

  // Cooks an open order, or pays to end a wait. True only for a cooked one, whose energy the caller grants.
  virtual Task<bool> Process(Ref<IEnergyFactoryOrderModel> order, bool spendDiamondsConfirmed) = 0;

  virtual void UpdateOrders() const = 0;
};

// Keeps the cafeteria's six orders: cooks them, and replaces each when its wait is over.
class EnergyFactoryModule final : public BaseLogicModule, public IEnergyFactoryModule {
public:
  static constexpr size_t ORDERS_COUNT = 6;

  EnergyFactoryModule(Ref<IEnergyFactoryConfig> config, Ref<TimeCostsConfig> diamondTimeCosts,
                      Ref<IUserLevelProvider> levelProvider)
      : _config(std::move(config)),
        _diamondTimeCosts(std::move(diamondTimeCosts)),
        _levelProvider(std::move(levelProvider)) {}

  const Ref<IEnergyFactoryConfig>& Config() const override { return _config; }
  bool IsAnyReady() const override;
  Task<EnergyFactoryOrders> GetOrders() override;
  Task<bool> Process(Ref<IEnergyFactoryOrderModel> order, bool spendDiamondsConfirmed) override;
  void UpdateOrders() const override;

private:
  using Order = Ref<IEnergyFactoryOrderModel>;

  Task<> OnInitialize() override;
  void OnRelease() override;

  Task<> LoadOrders();
  Task<> AddFirstOrder();
  Task<> FollowStartingLevel(Message::Location::FirstLaunch launch);
  Task<> AddOrder(EnergyFactoryOrderData data);
  Task<> Fill(Order order, EnergyFactoryOrderData data);
  std::optional<EnergyFactoryOrderData> GenerateOrderData(const char* caller) const;
  std::string PickIngredient(const EnergyFactoryLevelsData& menu) const;
  std::vector<TextKey> NamesBesides(const Order& slot) const;
  bool CountsOnTheBoard(const Order& order) const;

  Task<bool> PayToSkipWait(Order order);
  Task<bool> Cook(Order order, bool spendDiamondsConfirmed);
  Task<> RegenerateOrder(Order order);
  void CreateTimer(const Order& order);
  void Announce(const Order& order) const;

  Ref<IEnergyFactoryConfig> _config;
  Ref<TimeCostsConfig> _diamondTimeCosts;
  Ref<IUserLevelProvider> _levelProvider;
  EnergyFactoryOrders _currentOrders;
  TimersController<Order> _timers;
  std::optional<TaskSource<>> _ordersTask;
  CancellationSource _lifetime;
  Subscription _firstLaunch;
  // For the level that a new player has before the starting goods, until each is made again: the board holds them
  // but they count for nothing, neither their ingredients nor their names.
  EnergyFactoryOrders _generatedBeforeStart;
  bool _startingLevelFollowed = false;
  bool _ordersTimersCreated = false;
};

class IEnergyProvider : public LogicProviderInterface<IEnergyProvider> {
public:
  virtual const Ref<IEnergyFactoryModule>& GetEnergyFactoryModule() const = 0;
};

}  // namespace Tidewell
