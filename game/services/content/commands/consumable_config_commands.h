#pragma once

#include "base/async/when.h"
#include "engine/loop/waits.h"
#include "game/economy/consumables/leveled_uid_match_config.h"
#include "game/services/content/commands/load_commands.h"

namespace Tidewell {

// "exp" and "coins", which old states still hold, are read as "xp" and "coin".
std::string ConsumableAddress(const std::string& consumableUid);

// Requests for one uid share one load, and its failure, through the content service's cache.
template <class T>
struct LoadConsumableConfigCommand : LoadConfigCommand<T> {
  explicit LoadConsumableConfigCommand(const std::string& consumableUid, const std::string& releaseTrigger = {})
      : LoadConfigCommand<T>(ConsumableAddress(consumableUid), releaseTrigger) {}
};

// The uid is checked as it is given, so an obsolete one finds nothing.
template <class T>
class TryLoadConsumableConfigCommand {
public:
  explicit TryLoadConsumableConfigCommand(std::string consumableUid) : _consumableUid(std::move(consumableUid)) {}

  Task<Ref<T>> Execute() const {
    if (!AssetUtility::Validate("Consumables/" + _consumableUid)) return {};
    return LoadConsumableConfigCommand<T>(_consumableUid).Execute();
  }

private:
  std::string _consumableUid;
};

struct LeveledUid {
  int Level = 0;
  std::string ConfigUid;
};

// What the match table below an address prefix has unlocked up to a level, in the table's order.
class LoadLeveledConfigUidsCommand {
public:
  LoadLeveledConfigUidsCommand(std::string addressPrefix, int level)
      : _addressPrefix(std::move(addressPrefix)), _level(level) {}

  Task<std::vector<LeveledUid>> Execute(this LoadLeveledConfigUidsCommand self);

private:
  std::string _addressPrefix;
  int _level;
};

struct LoadConsumablesLeveledUidMatchesCommand {
  Task<std::vector<LeveledUidMatch>> Execute(this LoadConsumablesLeveledUidMatchesCommand self);
};

template <class T>
struct LeveledConfig {
  int Level = 0;
  Ref<T> Config;
};

// The consumables that are unlocked up to a level and are a T.
template <class T>
class LoadLeveledConsumableConfigsCommand {
public:
  explicit LoadLeveledConsumableConfigsCommand(int level, bool waitNewFrame = false)
      : _level(level), _waitNewFrame(waitNewFrame) {}

  Task<std::vector<LeveledConfig<T>>> Execute(this LoadLeveledConsumableConfigsCommand self) {
    const auto matches = co_await LoadLeveledConfigUidsCommand(AssetUtility::CONSUMABLE_PREFIX, self._level).Execute();
    std::vector<Task<Ref<T>>> loads;
    for (const LeveledUid& match : matches) loads.push_back(LoadConsumableConfigCommand<T>(match.ConfigUid).Execute());
    const std::vector<Ref<T>> loaded = co_await WhenAll(loads);
    if (self._waitNewFrame && !loaded.empty()) co_await NextFrame();

    std::vector<LeveledConfig<T>> configs;
    for (size_t index = 0; index < loaded.size(); ++index)
      if (loaded.at(index)) configs.push_back({matches.at(index).Level, loaded.at(index)});
    co_return configs;
  }

private:
  int _level;
  bool _waitNewFrame;
};

}  // namespace Tidewell
