#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/math/color.h"
#include "base/time/date_time.h"
#include "game/core/configs/base_config.h"
#include "game/social/clans/clan_codes.h"

namespace Tidewell {

class ItemConsumableConfig;
class NeighborhoodGroupsConfig;
class Sprite;

// A part of the emblem that regatta cups unlock.
struct IconUnlockData {
  uint32_t Index = 0;
  uint32_t CupsRequired = 0;

  STORED_RECORD(Index, CupsRequired);
};

// From how many quits in a day joining waits how long; with `Multiply`, longer with every further quit.
struct JoinPenaltyTime {
  uint32_t ExitCount = 0;
  uint32_t Minutes = 0;
  bool Multiply = false;

  // Older configs name the fields "_count", "_minutes" and "_multiply".
  static JoinPenaltyTime FromJson(const Json& json);
  Json ToJson() const;
};

struct CodeKeyPair {
  std::string Code;
  std::string LocalizationKey;

  STORED_RECORD(Code, LocalizationKey);
};

// The parts that a clan emblem is drawn from; a `ClanLogo` indexes these lists.
class ClanIconConfig final : public virtual Object {
public:
  const std::vector<Ref<Sprite>>& Shapes() const { return _shapes; }
  const std::vector<Ref<Sprite>>& Symbols() const { return _symbols; }
  const std::vector<Ref<Sprite>>& Patterns() const { return _patterns; }
  const std::vector<Color>& Colours() const { return _colours; }

private:
  std::vector<Ref<Sprite>> _shapes;
  std::vector<Ref<Sprite>> _symbols;
  std::vector<Ref<Sprite>> _patterns;
  std::vector<Color> _colours;

  STORED(ClanIconConfig, Object, _shapes, _symbols, _patterns, _colours);
};

// The rules of clans that designers tune.
class NeighborhoodConfig final : public BaseConfig {
public:
  struct Reward {
    bool Found = false;
    std::string Kind;  // "icons" or "shapes"
    uint32_t Index = 0;
  };

  int32_t LanguagesCount() const { return static_cast<int32_t>(_languages.size()); }
  int32_t SearchLimit() const { return static_cast<int32_t>(_searchLimit); }
  int32_t MembersLimit() const { return static_cast<int32_t>(_membersLimit); }
  TimeSpan RequestDuration() const { return Seconds(_requestDuration); }
  int32_t MinPlayerLevel() const { return static_cast<int32_t>(_minPlayerLevel); }
  int32_t CreationPrice() const { return static_cast<int32_t>(_creationPrice); }
  Ref<ClanIconConfig> IconConfig() const { return _clanIconConfig; }
  const AssetReference& GroupsConfig() const { return _groupsConfig; }
  const std::vector<CodeKeyPair>& Languages() const { return _languages; }
  const std::vector<CodeKeyPair>& Accesses() const { return _accesses; }

  // The minutes of the last row whose quit count is at most `count`; 0 when there is none.
  int32_t GetPenaltyMinutes(int32_t count) const;
  uint32_t GetCupsCountForIcon(uint32_t index) const;
  uint32_t GetCupsCountForShapes(uint32_t index) const;
  Reward IsHaveRewardsForCups(uint32_t cups) const;

  std::string GetLanguageCode(ClanLanguage language) const;
  std::string GetLocalizationKeyForLanguage(ClanLanguage language) const;
  std::string GetLocalizationKeyForLanguage(std::string_view code) const;
  // The row of a record's code: the game's language for none, else the first row whose code holds it.
  ClanLanguage CreateClanLanguage(std::string_view code) const;
  std::string GetLocalizationKeyForAccess(ClanAccess access) const;
  std::string GetLocalizationKeyForAccess(std::string_view code) const;

  // Sorts the penalty rows by their quit counts.
  std::vector<std::string> Validate() const;

private:
  uint32_t _searchLimit = 30;
  uint32_t _membersLimit = 30;
  uint32_t _requestDuration = 10800;
  uint32_t _minPlayerLevel = 15;
  uint32_t _creationPrice = 500;
  std::vector<IconUnlockData> _iconsUnlock;
  std::vector<IconUnlockData> _shapesUnlock;
  mutable std::vector<JoinPenaltyTime> _joinPenaltyTime;  // Sorted by Validate.
  std::vector<CodeKeyPair> _languages;
  std::vector<CodeKeyPair> _accesses;
  AssetReference _groupsConfig;
  Ref<ClanIconConfig> _clanIconConfig;

  STORED(NeighborhoodConfig, BaseConfig, _searchLimit, _membersLimit, _requestDuration, _minPlayerLevel, _creationPrice,
         _iconsUnlock, _shapesUnlock, _joinPenaltyTime, _languages, _accesses, _groupsConfig, _clanIconConfig);
};

// Goods that a member may ask the clan for, with how many.
class NeighborhoodRequestConsumableGroup final : public virtual Object {
public:
  const std::vector<Ref<ItemConsumableConfig>>& ConsumableConfigs() const { return _consumableConfigs; }
  float RequestNumberMultiplier() const { return _requestNumberMultiplier; }
  int32_t RequestMaximumNumber() const { return _requestMaximumNumber; }

private:
  std::vector<Ref<ItemConsumableConfig>> _consumableConfigs;
  float _requestNumberMultiplier = 1;
  int32_t _requestMaximumNumber = 10;
  std::string _uid;  // A designer's label.

  STORED(NeighborhoodRequestConsumableGroup, Object, _consumableConfigs, _requestNumberMultiplier,
         _requestMaximumNumber, _uid);
};

class NeighborhoodGroupsConfig final : public BaseConfig {
public:
  struct Limits {
    float Multiplier = 1;
    int32_t Maximum = 10;
  };

  // The first group that lists the good, else the defaults.
  Limits GetRequestNumberMultiplierAndMaximumNumber(const Ref<ItemConsumableConfig>& consumable) const;

private:
  int32_t _requestMaxNumber = 10;
  float _requestNumberMultiplier = 1;
  std::vector<Ref<NeighborhoodRequestConsumableGroup>> _neighborhoodRequestConsumableGroups;

  STORED(NeighborhoodGroupsConfig, BaseConfig, _requestMaxNumber, _requestNumberMultiplier,
         _neighborhoodRequestConsumableGroups);
};

namespace NeighborhoodRequests {

// How many of the good a player may ask their clan for: more at higher levels and for cheap goods, within the
// good's group's maximum, and at least 1.
Task<int> LoadMaximumRequestConsumablesAmount(Ref<ItemConsumableConfig> config);

}  // namespace NeighborhoodRequests
}  // namespace Tidewell
