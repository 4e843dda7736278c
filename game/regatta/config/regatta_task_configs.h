#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/stored/asset_reference.h"
#include "base/stored/stored.h"
#include "base/time/time_span.h"
#include "game/economy/consumables/configs/item_config.h"

namespace Tidewell {

class ConsumableConfig;
class IAction;
class ILocationItem;
class ITrigger;
class ItemConsumableConfig;
class LocationItemConfig;
class RegattaTask;
class Sprite;

// What a task config is handed when it makes a task: the board so far, and what a replacement steers away from.
struct RegattaTaskCreationParameters {
  int Level = 0;
  std::vector<Ref<RegattaTask>> Tasks;
  int64_t NeighborhoodUid = 0;
  bool TaskTypesEquals = false;
  std::string PreviousType;
  std::string PreviousSubType;
};

// The item that a task needs, when the location has it, and whether it may serve now.
struct RegattaTaskLocationItem {
  bool Usable = false;
  Ref<ILocationItem> Item;
};

// One kind of task: how it is made for a difficulty, what counts its steps, and which item it needs.
class RegattaTaskConfig : public virtual Object {
public:
  const std::string& Type() const { return _type; }
  const Ref<Sprite>& Icon() const { return _icon; }
  float Rate() const { return _rate; }
  const std::vector<float>& RatesByLeagueArray() const { return _ratesByLeagueArray; }
  const std::vector<Ref<IAction>>& OverrideLensActions() const { return _overrideLensActions; }
  const Ref<LocationItemConfig>& RequiredItem() const { return _requiredItem; }

  virtual Task<> Initialize();
  virtual Task<Ref<RegattaTask>> CreateTask(RegattaTaskCreationParameters parameters, int difficulty, int oneDifficulty,
                                            float position);
  virtual int CalculateNumber(int difficulty, float oneDifficulty) const;
  // A new, subscribed trigger that counts the task's steps, or none.
  virtual Ref<ITrigger> GetTrigger(const std::string& consumableUid) const = 0;
  virtual bool IsLocked(const Ref<RegattaTask>& task) const = 0;
  virtual RegattaTaskLocationItem TryGetLocationItem(const Ref<RegattaTask>& task) const = 0;
  virtual Ref<LocationItemConfig> TryGetLocationItemConfigByTask(const std::vector<Ref<LocationItemConfig>>& configs,
                                                                 const Ref<RegattaTask>& task) const = 0;

  int CalculateDifficulty(int oneDifficulty, float configOneDifficulty, int number) const;
  TimeSpan CalculateDuration(int number) const;

protected:
  // The task of the base rule: its type, clan, number and difficulty.
  Ref<RegattaTask> CreateBaseTask(const RegattaTaskCreationParameters& parameters, int difficulty,
                                  int oneDifficulty) const;
  float OneDifficultyMultiplier() const { return _oneDifficultyMultiplier; }

private:
  std::string _type;
  Ref<Sprite> _icon;
  uint32_t _oneTime = 0;  // Seconds for one unit.
  float _oneDifficulty = 0;
  float _oneDifficultyMultiplier = 0;
  float _taskTimeMultiplier = 0;
  AssetReference _requiredItemReference;
  int _counterStep = 0;
  float _rate = 0;
  std::vector<float> _ratesByLeagueArray;  // Entry i for league i + 1.
  std::vector<Ref<IAction>> _overrideLensActions;

  Ref<LocationItemConfig> _requiredItem;

  STORED(RegattaTaskConfig, Object, _type, _icon, _oneTime, _oneDifficulty, _oneDifficultyMultiplier,
         _taskTimeMultiplier, _requiredItemReference, _counterStep, _rate, _ratesByLeagueArray, _overrideLensActions);
};

// A task counted by a narrative event of the game.
class RegattaEventsTaskConfig : public RegattaTaskConfig {
public:
  static constexpr char TOWNEVENT_CONTRACT_ADDED[] = "TownEvent.CONTRACT_ADDED";
  static constexpr char CAFETERIAEVENT_CREATE_ITEM[] = "CafeteriaEvent.CREATE_ITEM";
  static constexpr char TOWNEVENT_ORDER_SELL[] = "TownEvent.ORDER_SELL";
  static constexpr char MINEEVENT_COLLECT_ORE[] = "MineEvent.COLLECT_ORE";
  static constexpr char FEED_ANIMALS[] = "feed_animal";
  static constexpr char SPEND_ENERGY[] = "spend_energy";
  static constexpr char ORDERS_BEACH[] = "orders_beach";
  static constexpr char ORDERS_BOAT[] = "orders_boat";
  static constexpr char ORDERS_TUNNEL[] = "orders_tunnel";

  Task<Ref<RegattaTask>> CreateTask(RegattaTaskCreationParameters parameters, int difficulty, int oneDifficulty,
                                    float position) override;
  Ref<ITrigger> GetTrigger(const std::string& consumableUid) const override;
  bool IsLocked(const Ref<RegattaTask>& task) const override;
  RegattaTaskLocationItem TryGetLocationItem(const Ref<RegattaTask>& task) const override;
  Ref<LocationItemConfig> TryGetLocationItemConfigByTask(const std::vector<Ref<LocationItemConfig>>& configs,
                                                         const Ref<RegattaTask>& task) const override;

  // The production ids of the item types, split at blanks and commas.
  std::vector<std::string> ItemTypes() const;

protected:
  Ref<RegattaTask> FinishEventsTask(Ref<RegattaTask> task) const;

private:
  std::string _event;
  std::string _itemTypes;

  STORED(RegattaEventsTaskConfig, RegattaTaskConfig, _event, _itemTypes);
};

// A task over one good, chosen among kinds of goods.
class RegattaBaseConsumableTaskConfig : public RegattaEventsTaskConfig {
public:
  Task<Ref<RegattaTask>> CreateTask(RegattaTaskCreationParameters parameters, int difficulty, int oneDifficulty,
                                    float position) override;

  // The good of the latest creation, written and read by one creation with no wait between.
  const Ref<Tidewell::ItemConsumableConfig>& ItemConsumableConfig() const { return _itemConsumableConfig; }

protected:
  Task<Ref<Tidewell::ItemConsumableConfig>> GetConsumableByKinds(
      int level, std::vector<Ref<RegattaTask>> tasks, std::vector<Ref<Tidewell::ItemConsumableConfig>> excluded);

private:
  std::vector<Ref<Tidewell::ItemConsumableConfig>> _ignoreTypes;
  std::vector<ItemConsumableKind> _consumablesKinds;
  float _nextRateMultiplier = 0;

  Ref<Tidewell::ItemConsumableConfig> _itemConsumableConfig;

  STORED(RegattaBaseConsumableTaskConfig, RegattaEventsTaskConfig, _ignoreTypes, _consumablesKinds,
         _nextRateMultiplier);
};

// Produce a crop or a product.
class RegattaConsumableTaskConfig final : public RegattaBaseConsumableTaskConfig {
public:
  Ref<ITrigger> GetTrigger(const std::string& consumableUid) const override;

private:
  STORED(RegattaConsumableTaskConfig, RegattaBaseConsumableTaskConfig);
};

// Sell a good at the market.
class RegattaMarketSellTaskConfig final : public RegattaBaseConsumableTaskConfig {
public:
  Task<Ref<RegattaTask>> CreateTask(RegattaTaskCreationParameters parameters, int difficulty, int oneDifficulty,
                                    float position) override;
  int CalculateNumber(int difficulty, float oneDifficulty) const override;
  Ref<ITrigger> GetTrigger(const std::string& consumableUid) const override;
  RegattaTaskLocationItem TryGetLocationItem(const Ref<RegattaTask>& task) const override;
  Ref<LocationItemConfig> TryGetLocationItemConfigByTask(const std::vector<Ref<LocationItemConfig>>& configs,
                                                         const Ref<RegattaTask>& task) const override;

  std::vector<std::string> Validate() const;

private:
  float _craftOneDifficultyMultiplier = 0;
  float _craftTaskTimeMultiplier = 0;
  float _cropOneDifficultyMultiplier = 0;
  float _cropTaskTimeMultiplier = 0;

  STORED(RegattaMarketSellTaskConfig, RegattaBaseConsumableTaskConfig, _craftOneDifficultyMultiplier,
         _craftTaskTimeMultiplier, _cropOneDifficultyMultiplier, _cropTaskTimeMultiplier);
};

// Gain or spend a good, such as energy.
class RegattaConsumableChangeTaskConfig final : public RegattaEventsTaskConfig {
public:
  Ref<ITrigger> GetTrigger(const std::string& consumableUid) const override;

private:
  Ref<ConsumableConfig> _consumable;
  bool _onIncrease = false;
  bool _onDecrease = false;

  STORED(RegattaConsumableChangeTaskConfig, RegattaEventsTaskConfig, _consumable, _onIncrease, _onDecrease);
};

// Earn coins at the market.
class RegattaMarketEarnCoinsTaskConfig final : public RegattaEventsTaskConfig {
public:
  Ref<ITrigger> GetTrigger(const std::string& consumableUid) const override;

private:
  int _minCoinsQuantity = 0;
  int _maxCoinsQuantity = 0;

  STORED(RegattaMarketEarnCoinsTaskConfig, RegattaEventsTaskConfig, _minCoinsQuantity, _maxCoinsQuantity);
};

// Earn energy at the cafeteria.
class RegattaCafeteriaEarnEnergyTaskConfig final : public RegattaEventsTaskConfig {
private:
  int _minEnergyQuantity = 0;
  int _maxEnergyQuantity = 0;

  STORED(RegattaCafeteriaEarnEnergyTaskConfig, RegattaEventsTaskConfig, _minEnergyQuantity, _maxEnergyQuantity);
};

// Fill every box of the stone pier's voyage.
class RegattaExpeditionTaskConfig final : public RegattaTaskConfig {
public:
  static constexpr char EXPEDITION_ALL_BOX_FILLED[] = "ExpeditionEvent.START_ALL_BOX_FILLED";

  Task<Ref<RegattaTask>> CreateTask(RegattaTaskCreationParameters parameters, int difficulty, int oneDifficulty,
                                    float position) override;
  Ref<ITrigger> GetTrigger(const std::string& consumableUid) const override;
  bool IsLocked(const Ref<RegattaTask>& task) const override;
  RegattaTaskLocationItem TryGetLocationItem(const Ref<RegattaTask>& task) const override;
  Ref<LocationItemConfig> TryGetLocationItemConfigByTask(const std::vector<Ref<LocationItemConfig>>& configs,
                                                         const Ref<RegattaTask>& task) const override;

private:
  STORED(RegattaExpeditionTaskConfig, RegattaTaskConfig);
};

}  // namespace Tidewell
