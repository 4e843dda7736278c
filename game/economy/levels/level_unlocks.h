#pragma once

#include <string>
#include <vector>

#include "game/core/configs/base_config.h"

namespace Tidewell {

class BaseLocationItemConfig;
class ItemConsumableConfig;
class Sprite;

// One thing that a level makes available.
class LevelUpUnlockedItemInfo : public virtual Object {
public:
  // The uid or kind that the keys of its texts are made from.
  const std::string& LocalizationKey() const { return _localizationKey; }
  bool IsNew() const { return _isNew; }
  // How many more may be had; 0 shows no number.
  int Count() const { return _count; }
  // A name to show and a count that is not negative.
  std::vector<std::string> Validate() const;

private:
  std::string _localizationKey;
  bool _isNew = true;
  int _count = 0;

  STORED(LevelUpUnlockedItemInfo, Object, _localizationKey, _isNew, _count);
};

class LevelUpUnlockedLocationItemInfo final : public LevelUpUnlockedItemInfo {
public:
  const Ref<BaseLocationItemConfig>& GetLocationItemConfig() const { return _locationItemConfig; }
  std::vector<std::string> Validate() const;

private:
  Ref<BaseLocationItemConfig> _locationItemConfig;

  STORED(LevelUpUnlockedLocationItemInfo, LevelUpUnlockedItemInfo, _locationItemConfig);
};

class LevelUpUnlockedConsumableInfo final : public LevelUpUnlockedItemInfo {
public:
  // None without a consumable.
  Ref<Sprite> Icon() const;

private:
  Ref<ItemConsumableConfig> _consumableConfig;

  STORED(LevelUpUnlockedConsumableInfo, LevelUpUnlockedItemInfo, _consumableConfig);
};

// A further entry, only to be shown, that the level-up popup lists after the item that carries it.
class ILevelUpFakeItemTrait : public virtual Object {
public:
  virtual const std::string& LocalizationKey() const = 0;
  virtual const std::string& DescriptionKey() const = 0;
  virtual bool IsNew() const = 0;
  virtual int Count() const = 0;
  virtual const Ref<Sprite>& Icon() const = 0;
};

// On an item's config.
class LevelUpFakeItemTrait final : public ITrait, public ILevelUpFakeItemTrait {
public:
  const std::string& LocalizationKey() const override { return _localizationKey; }
  const std::string& DescriptionKey() const override { return _descriptionKey; }
  bool IsNew() const override { return _isNew; }
  int Count() const override { return _count; }
  const Ref<Sprite>& Icon() const override { return _icon; }
  std::vector<std::string> Validate() const;

private:
  TextKey _localizationKey;
  TextKey _descriptionKey;
  bool _isNew = true;
  int _count = 0;
  Ref<Sprite> _icon;

  STORED(LevelUpFakeItemTrait, Object, _localizationKey, _descriptionKey, _isNew, _count, _icon);
};

// How many of a thing a level allows at most. Content may carry it; nothing in the game reads it.
class LevelUpMaxItemsInfo final : public virtual Object {
public:
  // A limit of 1 or more, and the config it holds to.
  std::vector<std::string> Validate() const;

  int Count = 0;
  Ref<BaseConfig> ItemConfig;

  STORED(LevelUpMaxItemsInfo, Object, Count, ItemConfig);
};

}  // namespace Tidewell
