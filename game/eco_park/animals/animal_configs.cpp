/*
 * Registers the eco park's animal configs, reports what is missing in them, and answers lookups by
 * level. Families are loaded through their own configs, which hand over their animals as
 * interfaces. The Validate methods gather messages and change nothing, so the lookups and loads
 * still have to cope with empty lists and unset references.
 */
#include "game/eco_park/animals/animal_configs.h"

#include <algorithm>

#include "base/text/text.h"
#include "game/eco_park/animals/animal_wishes.h"
#include "game/location_items/attachments/attachment_container.h"

namespace Tidewell {

// The four checked types have their Validate below. AnimalWishByLevelItem has one too, but it is
// reached through AnimalWishConfig.
REGISTER_CHECKED_STORED(AnimalConfig);
REGISTER_CHECKED_STORED(AnimalsFamilyConfig);
REGISTER_CHECKED_STORED(AnimalsFamiliesConfig);
REGISTER_CHECKED_STORED(AnimalWishConfig);
REGISTER_STORED(HappinessLevelConfig);
REGISTER_STORED(RewardPoolConfig);
REGISTER_STORED(AnimalWishesProvider);

std::vector<std::string> AnimalConfig::Validate() const {
  std::vector<std::string> errors;
  if (!_rescueCostConsumable.ItemConsumableConfig)
    errors.push_back("ItemConsumableConfig: the rescue price names none");
  if (_rescueCostConsumable.Count <= 0) errors.push_back("Count: the rescue price needs a count above 0");
  if (!_avatar) errors.push_back("Avatar: not set");
  if (!_bigAvatar) errors.push_back("BigAvatar: not set");
  if (!_viewReference.IsSet()) errors.push_back("_viewReference: not set");
  return errors;
}

Task<std::vector<Ref<IAnimalConfig>>> AnimalsFamilyConfig::LoadAnimals() const {
  co_return std::vector<Ref<IAnimalConfig>>(_animals.begin(), _animals.end());
}

// Needs an exact match, unlike AnimalWishConfig::GetByLevel: with steps for levels 2 and 4, level
// 3 has none. If a level is listed twice, the first entry wins.
std::optional<AnimalsHouseUpgradeItemInfo> AnimalsFamilyConfig::GetUpgradeItemInfo(int level) const {
  const auto found = std::ranges::find(_upgradeHouseItemInfos, level, &AnimalsHouseUpgradeItemInfo::UpgradeLevel);
  if (found == _upgradeHouseItemInfos.end()) return std::nullopt;
  return *found;
}

std::vector<std::string> AnimalsFamilyConfig::Validate() const {
  std::vector<std::string> errors;
  if (_animals.empty()) errors.push_back("_animals: a family needs an animal");
  if (IsBlank(_headerLocalizationKey)) errors.push_back("_headerLocalizationKey: blank");
  if (!_levelConfigReference) errors.push_back("_levelConfigReference: not set");
  for (const auto& step : _upgradeHouseItemInfos)
    if (step.UpgradeCostConsumables().empty()) errors.push_back("_upgradeHouseItemInfos: a step without a price");
  return errors;
}

// Families are loaded one after another and keep the config's order. An item without a family
// config still gets its entry, with icons and no animals.
Task<std::vector<AnimalsFamily>> AnimalsFamiliesConfig::LoadFamilies() const {
  std::vector<AnimalsFamily> families;
  for (const AnimalFamilyItem& item : _families) {
    AnimalsFamily family{.FamilyIcon = item._familyIcon, .LockedFamilyIcon = item._lockedFamilyIcon};
    if (item._familyConfig) family.Animals = co_await item._familyConfig->LoadAnimals();
    families.push_back(std::move(family));
  }
  co_return families;
}

std::vector<std::string> AnimalsFamiliesConfig::Validate() const {
  std::vector<std::string> errors;
  for (const AnimalFamilyItem& item : _families) {
    if (!item._familyConfig) errors.push_back("_familyConfig: not set");
    if (!item._familyIcon) errors.push_back("_familyIcon: not set");
    if (!item._lockedFamilyIcon) errors.push_back("_lockedFamilyIcon: not set");
  }
  return errors;
}

std::vector<std::string> AnimalWishByLevelItem::Validate() const {
  if (!_rewardPoolConfigReference.IsSet()) return {"_rewardPoolConfigReference: not set"};
  return {};
}

std::vector<std::string> AnimalWishConfig::Validate() const {
  std::vector<std::string> errors;
  if (IsBlank(_nameLocalizationKey)) errors.push_back("_nameLocalizationKey: blank");
  if (!_iconSprite) errors.push_back("_iconSprite: not set");
  // Puts the level in front of each wish's own message, as in "_wishes, level 3:
  // _rewardPoolConfigReference: not set".
  for (const AnimalWishByLevelItem& wish : _wishes)
    for (std::string& error : wish.Validate()) errors.push_back(Format("_wishes, level {}: {}", wish._level, error));
  return errors;
}

// Searches from the back for the last entry at or below the level, which is the closest one only
// if the list rises by level. With entries for 3, 5 and 10, level 7 gets the one for 5. Level 1
// lies below them all and gets the first, so only an empty list answers nothing.
std::optional<AnimalWishByLevelItem> AnimalWishConfig::GetByLevel(int level) const {
  if (_wishes.empty()) return std::nullopt;
  for (auto entry = _wishes.rbegin(); entry != _wishes.rend(); ++entry)
    if (entry->_level <= level) return *entry;
  return _wishes.front();
}

}  // namespace Tidewell
