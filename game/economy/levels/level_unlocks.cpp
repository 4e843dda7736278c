/*
 * Checks the unlock entries that content supplies. Each Validate gathers its problems into a list
 * instead of stopping at the first, so one pass can name several, and an empty list means that the
 * entry passed. The check of a location item starts from the list of its base.
 */
#include "game/economy/levels/level_unlocks.h"

#include "base/text/text.h"
#include "engine/render/sprite.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/location_items/configs/base_location_item_config.h"

namespace Tidewell {

std::vector<std::string> LevelUpUnlockedItemInfo::Validate() const {
  std::vector<std::string> problems;
  if (IsBlank(_localizationKey)) problems.emplace_back("_localizationKey: an unlock needs its name");
  // 0 passes, since it stands for an unlock without a number; -1 is reported.
  if (_count < 0) problems.emplace_back("_count: an unlock makes at least 0 more available");
  return problems;
}

std::vector<std::string> LevelUpUnlockedLocationItemInfo::Validate() const {
  // Without the base's list the name and the count of a location item would go unchecked.
  std::vector<std::string> problems = LevelUpUnlockedItemInfo::Validate();
  // The popup's cells read this config without a null test, so an entry that lacks it has to be
  // reported here.
  if (!_locationItemConfig) problems.emplace_back("_locationItemConfig: an unlock needs the item it opens");
  return problems;
}

Ref<Sprite> LevelUpUnlockedConsumableInfo::Icon() const {
  // This class adds no check for its consumable, so the test here covers an entry without one.
  return _consumableConfig ? _consumableConfig->Icon() : nullptr;
}

std::vector<std::string> LevelUpFakeItemTrait::Validate() const {
  std::vector<std::string> problems;
  if (IsBlank(_localizationKey)) problems.emplace_back("_localizationKey: the entry needs its name");
  if (IsBlank(_descriptionKey)) problems.emplace_back("_descriptionKey: the entry needs its description");
  if (!_icon) problems.emplace_back("_icon: the entry needs its icon");
  return problems;
}

std::vector<std::string> LevelUpMaxItemsInfo::Validate() const {
  std::vector<std::string> problems;
  if (Count < 0) problems.emplace_back("Count: a limit is at least 0");
  if (!ItemConfig) problems.emplace_back("ItemConfig: a limit needs the config it holds to");
  if (Count <= 0) problems.emplace_back("ItemConfig: a limit of 0 leaves nothing to have");
  return problems;
}

REGISTER_CHECKED_STORED(LevelUpUnlockedItemInfo);
REGISTER_CHECKED_STORED(LevelUpUnlockedLocationItemInfo);
REGISTER_CHECKED_STORED(LevelUpUnlockedConsumableInfo);
REGISTER_CHECKED_STORED(LevelUpFakeItemTrait);
REGISTER_CHECKED_STORED(LevelUpMaxItemsInfo);

}  // namespace Tidewell
