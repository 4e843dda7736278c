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

  // Each in the order its uids first came, as the draws of the orders go by position.
  OrderedMap<std::string, EnergyFactoryLevelItem> LevelItems;
  OrderedMap<std::string, float> RandomItems;
  OrderedMap<std::string, float> PowerItems;
};

class EnergyFactoryConfig final : public BaseConfig {
public:
  // How long a slot stays empty after its dish was cooked.
  TimeSpan OrderTimeout() const { return std::chrono::seconds(_orderTimeout); }
  // A new player gets it together with its ingredients.
  const EnergyFactoryOrderItem& FirstOrderItem() const { return _firstOrderItem; }
  // Nothing below the level of the first entry.
  std::optional<EnergyFactoryLevelsData> CreateLevelsData(int level) const;
  // Null for an ingredient with no picture of its own: the dish of its size then shows as it is drawn.
  Ref<Sprite> GetDishPicture(const std::string& ingredient) const;
  // The first name of that size that no other dish on the board bears (`named`), or else its first name. Empty for an
  // ingredient, or a size of it, that the menu does not name.
  TextKey GetDishNameKey(const std::string& ingredient, const std::string& size,
                         const std::vector<TextKey>& named = {}) const;
  const std::vector<EnergyFactoryDishPicture>& DishPictures() const { return _dishPictures; }
  const std::vector<EnergyFactoryLevelConfig>& LevelsConfigs() const { return _levelsConfigs; }

private:
  std::vector<EnergyFactoryLevelConfig> _levelsConfigs;  // By rising level.
  uint32_t _orderTimeout = 0;
  EnergyFactoryOrderItem _firstOrderItem;
  std::vector<EnergyFactoryDishPicture> _dishPictures;

  STORED(EnergyFactoryConfig, BaseConfig, _levelsConfigs, _orderTimeout, _firstOrderItem, _dishPictures);
};

}  // namespace Tidewell
