#pragma once

#include "base/containers/ordered_map.h"
#include "base/stored/asset_reference.h"
#include "base/stored/text_key.h"
#include "base/time/time_span.h"
#include "game/core/configs/base_config.h"

namespace Tidewell {

class Sprite;

// A size of dish, and the energy that it can give.
struct EnergyFactoryLevelItem {
  std::string _uid;
  int _minPower = 0;
  int _maxPower = 100;

  STORED_RECORD(_uid, _minPower, _maxPower);
};

// A number that goes with an ingredient.
struct EnergyFactoryValueItem {
  std::string _uid;
  float _value = 0;

  STORED_RECORD(_uid, _value);
};

// What a player level adds to the menu, or changes in it.
struct EnergyFactoryLevelConfig {
  int _level = 0;
  std::vector<EnergyFactoryLevelItem> _levelItems;
  std::vector<EnergyFactoryValueItem> _randomItems;  // How often each ingredient is picked.
  std::vector<EnergyFactoryValueItem> _powerItems;   // The energy that one unit is worth.

  STORED_RECORD(_level, _levelItems, _randomItems, _powerItems);
};

struct EnergyFactoryOrderItem {
  std::string _uid;
  int _power = 0;
  AssetReference _ingredient;
  int _ingredientCount = 0;

  STORED_RECORD(_uid, _power, _ingredient, _ingredientCount);
};

// What a dish of one size is called.
struct EnergyFactoryDishName {
  std::string _size;  // A dish size key of the levels.
  TextKey _nameKey;

  STORED_RECORD(_size, _nameKey);
};

// What the chef makes of an ingredient: one picture for every size, and names of their own for each size, so that two
// orders of one ingredient read as two dishes. A size may have several names: two orders of one ingredient and size
// on the board at once each take another.
struct EnergyFactoryDishPicture {
  std::string _ingredient;
  Ref<Sprite> _sprite;
  std::vector<EnergyFactoryDishName> _names;

  STORED_RECORD(_ingredient, _sprite, _names);
};

// The whole menu at one level, by uid.
struct EnergyFactoryLevelsData {
  void Merge(const EnergyFactoryLevelConfig& entry);

  int Level = 0;                         // The player level it was made for.
  EnergyFactoryLevelConfig LevelConfig;  // The entry of that level.

  // Each in the order its uids first came, as the draws of the orders go by position.
  OrderedMap<std::string, EnergyFactoryLevelItem> LevelItems;
  OrderedMap<std::string, float> RandomItems;
  OrderedMap<std::string, float> PowerItems;
};

// The cafeteria's menu: what each player level offers, how long a cooked order's slot waits, and the first order.
class IEnergyFactoryConfig : public virtual Object {
public:
  virtual const std::vector<EnergyFactoryLevelConfig>& LevelsConfigs() const = 0;
  // How long a slot stays empty after its dish was cooked.
  virtual TimeSpan OrderTimeout() const = 0;
  // A new player gets it together with its ingredients.
  virtual const EnergyFactoryOrderItem& FirstOrderItem() const = 0;
  // The entry of the highest level up to this one, the later of two of one level; null below the first.
  virtual const EnergyFactoryLevelConfig* GetByLevel(int level) const = 0;
  virtual EnergyFactoryLevelsData CreateLevelsData(int level, const EnergyFactoryLevelConfig& entry) const = 0;

  // Null for an ingredient with no picture of its own: the dish of its size then shows as it is drawn.
  virtual Ref<Sprite> GetDishPicture(const std::string& ingredient) const = 0;
  // The first name of that size that no other dish on the board bears (`named`), or else its first name. Empty for an
  // ingredient, or a size of it, that the menu does not name.
  virtual TextKey GetDishNameKey(const std::string& ingredient, const std::string& size,
                                 const std::vector<TextKey>& named = {}) const = 0;
  virtual const std::vector<EnergyFactoryDishPicture>& DishPictures() const = 0;

  // The menu of the entry for that level. Nothing below the level of the first entry.
  std::optional<EnergyFactoryLevelsData> CreateLevelsData(int level) const;
};

class EnergyFactoryConfig final : public BaseConfig, public IEnergyFactoryConfig {
public:
  using IEnergyFactoryConfig::CreateLevelsData;

  const std::vector<EnergyFactoryLevelConfig>& LevelsConfigs() const override { return _levelsConfigs; }
  TimeSpan OrderTimeout() const override { return std::chrono::seconds(_orderTimeout); }
  const EnergyFactoryOrderItem& FirstOrderItem() const override { return _firstOrderItem; }
  const EnergyFactoryLevelConfig* GetByLevel(int level) const override;
  EnergyFactoryLevelsData CreateLevelsData(int level, const EnergyFactoryLevelConfig& entry) const override;
  Ref<Sprite> GetDishPicture(const std::string& ingredient) const override;
  TextKey GetDishNameKey(const std::string& ingredient, const std::string& size,
                         const std::vector<TextKey>& named = {}) const override;
  const std::vector<EnergyFactoryDishPicture>& DishPictures() const override { return _dishPictures; }

private:
  std::vector<EnergyFactoryLevelConfig> _levelsConfigs;  // By rising level.
  uint32_t _orderTimeout = 0;
  EnergyFactoryOrderItem _firstOrderItem;
  std::vector<EnergyFactoryDishPicture> _dishPictures;

  STORED(EnergyFactoryConfig, BaseConfig, _levelsConfigs, _orderTimeout, _firstOrderItem, _dishPictures);
};

}  // namespace Tidewell
