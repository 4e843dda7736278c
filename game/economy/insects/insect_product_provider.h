/*
 * Declares the provider that books insect production and sells the filling of a house. The stored
 * config lists name the kinds of item to look for, and _contexts is derived from them when the
 * provider runs and dropped on release. The time of the last booking outlives both, in the
 * location model under LastTimeParam.
 */
#pragma once

#include <map>

#include "base/async/busy_flag.h"
#include "base/events/subscription.h"
#include "base/time/date_time.h"
#include "game/core/providers/base_provider.h"
#include "game/economy/insects/i_insect_product_provider.h"
#include "game/economy/insects/insect_production.h"
#include "game/economy/insects/insect_type.h"

namespace Tidewell {

class BaseLocationItemConfig;
class ILocationItem;

// Once in each interval of an insect type, moves units from its plants to its houses and stores the time.
class InsectProductProvider final : public BaseProvider, public IInsectProductProvider {
public:
  Task<> SpeedUpContract(uint32_t houseId, Ref<StepContractConfig> config, std::string speedupBoosterUid) override;
  int GetSpeedUpCost(const Contract& contract, const StepContractConfig& config) const override;

private:
  // A kind of house with its contract already loaded, so that a booking never has to wait for one.
  struct HouseKind {
    std::string Uid;
    Ref<StepContractConfig> Contract;
  };

  struct PlantKind {
    std::string Uid;
    // From InsectNum of the plant's config.
    int Slots = 0;
  };

  struct InsectProductManagerContext {
    InsectType Type;
    std::string LastTimeParam;    // The key of the time up to which production has been booked.
    TimeSpan IntervalDuration{};  // That of the first kind of house.
    // Kept in memory only. It decides when to look; the stored time decides how much is booked.
    DateTime NextIntervalTime;
    std::vector<HouseKind> HouseItems;
    std::vector<PlantKind> PlantItems;
  };
  using TypeContext = InsectProductManagerContext;

  Task<> OnRun() override;
  void OnRelease() override;
  Task<> CreateContext(InsectType type, std::string lastTimeParam);
  Task<> StartOnceItemsAreIn();
  void OnUpdate();
  void OnInsectOrPlantAdded(InsectType type);
  void CheckDue(TypeContext& context);
  void ProcessIntervals(const TypeContext& context);

  std::vector<InsectHouse> FindHouses(const TypeContext& context) const;
  std::vector<InsectPlant> FindPlants(const TypeContext& context) const;
  Task<> PayAndFill(Ref<ILocationItem> house, InsectType type, Ref<StepContractConfig> config, int cost,
                    std::string boosterUid);
  void Fill(const Ref<ILocationItem>& house, const TypeContext& context, const StepContractConfig& config);

  std::vector<Ref<BaseLocationItemConfig>> _insectConfigs;  // The plants.
  std::vector<Ref<BaseLocationItemConfig>> _housesConfigs;

  std::map<InsectType, TypeContext> _contexts;
  // The ItemIds of houses whose payment is under way.
  BusySet<uint32_t> _housesBeingSpedUp;
  // Also a sign of life: StartOnceItemsAreIn gives up if it is empty.
  Subscriptions _subscriptions;

  STORED(InsectProductProvider, BaseProvider, _insectConfigs, _housesConfigs);
};

}  // namespace Tidewell
