#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "game/core/configs/base_config.h"
#include "game/economy/consumables/consumable_info.h"
#include "game/orders/configs/order_items.h"

namespace Tidewell {

class ExpeditionPhase;
class IExpeditionActionContext;
class ItemConsumableConfig;

// What each action of a voyage's events keeps for that voyage, by the action's id.
using ExpeditionActionContexts = std::unordered_map<uint64_t, Ref<IExpeditionActionContext>>;

// How long a voyage with so many loaded boxes lasts, and when it aims to be home.
class ExpeditionBoxConfig {
public:
  ExpeditionBoxConfig() = default;
  ExpeditionBoxConfig(int uid, int time, int autoBackTime) : _uid(uid), _time(time), _autoBackTime(autoBackTime) {}

  int Uid() const { return _uid; }  // The number of loaded boxes.
  int Time() const { return _time; }
  int AutoBackTime() const { return _autoBackTime; }

  int _uid = 0;
  int _time = 0;          // In seconds.
  int _autoBackTime = 0;  // From the start, in seconds.

  STORED_RECORD(_uid, _time, _autoBackTime);
};

// A good that a random box may ask for.
class ExpeditionResource {
public:
  ExpeditionResource(Ref<ItemConsumableConfig> item, int minNumber, int maxNumber, float levelMultiplier)
      : _item(std::move(item)), _minNumber(minNumber), _maxNumber(maxNumber), _levelMultiplier(levelMultiplier) {}

  const Ref<ItemConsumableConfig>& Item() const { return _item; }
  int MinNumber() const { return _minNumber; }
  int MaxNumber() const { return _maxNumber; }  // Not drawn.
  float LevelMultiplier() const { return _levelMultiplier; }

  // A draw from MinNumber up to, but not including, MaxNumber, scaled up by the level when there is a multiplier.
  int GetRandomNumber(int level) const;

private:
  Ref<ItemConsumableConfig> _item;
  int _minNumber = 0;
  int _maxNumber = 0;
  float _levelMultiplier = 0;
};

// What the boxes ask for from one player level on.
class ExpeditionLevel {
public:
  ExpeditionLevel() = default;
  ExpeditionLevel(std::vector<OrderItemsQuantity> resources, std::vector<OrderItemsQuantity> necessaryResources,
                  int level, int boxesNumber)
      : _resourcesInternal(std::move(resources)),
        _necessaryResourcesInternal(std::move(necessaryResources)),
        _level(level),
        _boxesNumber(boxesNumber) {}

  const std::vector<Ref<ItemConsumableConfig>>& AllNecessaryResources() const { return _allNecessaryResources; }
  const std::vector<float>& AllResourcesRates() const { return _allResourcesRates; }
  const std::vector<ExpeditionResource>& AllResources() const { return _allResources; }
  const std::vector<OrderItemsQuantity>& NecessaryResources() const { return _necessaryResourcesInternal; }
  const std::vector<OrderItemsQuantity>& Resources() const { return _resources; }
  int Level() const { return _level; }
  int BoxesNumber() const { return _boxesNumber; }

  void Initialize();
  // A level without goods of its own takes the earlier level's.
  void MergeResources(const ExpeditionLevel& other);
  void CalcAllNecessaryResources();
  void CalculateAllResources();

  std::vector<OrderItemsQuantity> _resourcesInternal;
  std::vector<OrderItemsQuantity> _necessaryResourcesInternal;
  int _level = 0;
  int _boxesNumber = 0;

  STORED_RECORD(_resourcesInternal, _necessaryResourcesInternal, _level, _boxesNumber);

private:
  std::vector<Ref<ItemConsumableConfig>> _allNecessaryResources;
  std::vector<float> _allResourcesRates;
  std::vector<ExpeditionResource> _allResources;
  std::vector<OrderItemsQuantity> _resources;
};

// The phases of a voyage's events, run in their order.
class ExpeditionEventsGeneratorConfig {
public:
  const std::vector<Ref<ExpeditionPhase>>& Phases() const { return _phases; }

  // Gives each phase, and every action below it, its id and context for one voyage.
  void Initialize(ExpeditionActionContexts& contexts) const;

  std::vector<Ref<ExpeditionPhase>> _phases;

  STORED_RECORD(_phases);
};

// Goods that a voyage which found nothing might give. Nothing reads it yet.
struct OnNoRewardDrop {
  std::vector<ConsumableInfo> Items;
  int ConsumablesAmount = 0;

  STORED_RECORD(Items, ConsumablesAmount);
};

// The balance of the stone pier's voyages.
class ExpeditionConfig final : public BaseConfig {
public:
  int MinLevel() const { return _minLevel; }
  float CoinsMultiplier() const { return _coinsMultiplier; }
  float ExpMultiplier() const { return _expMultiplier; }
  int SpeedUpPrice() const { return _speedUpPrice; }
  const std::vector<uint32_t>& ConsumablesMaxForEachLootBox() const { return _consumablesMaxForEachLootBox; }
  const std::vector<std::string>& CaptainStartingSpeech() const { return _captainStartingSpeech; }
  const std::vector<std::string>& CaptainEndingSpeech() const { return _captainEndingSpeech; }
  const std::vector<ExpeditionBoxConfig>& ConfigDependsFromBox() const { return _configDependsFromBox; }
  const Tidewell::OnNoRewardDrop& OnNoRewardDrop() const { return _onNoRewardDrop; }
  const std::vector<ExpeditionLevel>& ExpeditionLevels() const { return _expeditionLevels; }
  const Tidewell::ExpeditionEventsGeneratorConfig& ExpeditionEventsGeneratorConfig() const {
    return _expeditionEventsGeneratorConfig;
  }
  const std::string& LoadBoosterUid() const { return _loadBoosterUid; }

  // Prepares the levels' tables, and the events' contexts of one voyage.
  void Initialize(ExpeditionActionContexts& contexts);
  // The entry of the highest level at or below the player's; null when there is none.
  const ExpeditionLevel* GetConfigByLevel(int userLevel) const;

  std::vector<std::string> Validate() const;

private:
  int _minLevel = 0;
  float _coinsMultiplier = 0;
  float _expMultiplier = 1;
  int _speedUpPrice = 1;
  std::vector<uint32_t> _consumablesMaxForEachLootBox;
  std::vector<std::string> _captainStartingSpeech;
  std::vector<std::string> _captainEndingSpeech;
  std::vector<ExpeditionBoxConfig> _configDependsFromBox;
  Tidewell::OnNoRewardDrop _onNoRewardDrop;
  std::vector<ExpeditionLevel> _expeditionLevels;
  Tidewell::ExpeditionEventsGeneratorConfig _expeditionEventsGeneratorConfig;
  std::string _loadBoosterUid = "booster_full_hold";

  STORED(ExpeditionConfig, BaseConfig, _minLevel, _coinsMultiplier, _expMultiplier, _speedUpPrice,
         _consumablesMaxForEachLootBox, _captainStartingSpeech, _captainEndingSpeech, _configDependsFromBox,
         _onNoRewardDrop, _expeditionLevels, _expeditionEventsGeneratorConfig, _loadBoosterUid);
};

}  // namespace Tidewell
