#pragma once

#include "game/location_items/configs/base_location_item_config.h"
#include "game/narrative/quests/quest_description_icon_provider.h"

namespace Tidewell {

// The config of an ordinary item.
class LocationItemConfig : public BaseLocationItemConfig, public IQuestDescriptionIconProvider {
public:
  // Each state shows its own view under an id of its own. A placeholder's state picks its view by the item's size.
  std::vector<std::string> Validate() const;

  // The shop's picture of it.
  void LoadIcon(const Ref<Image>& targetImage, bool overrideSprite) const override;

protected:
  Ref<BaseLocationItemMigrationData> CreateMigrationData() const override;

  STORED(LocationItemConfig, BaseLocationItemConfig);
};

// Stands in for a config that is missing. A placeholder's size is given to the item itself.
class DummyLocationItemConfig final : public LocationItemConfig {
public:
  static constexpr int MAX_SIZE = 4;

  Vector2Int Dimensions() const override { return {-1, -1}; }

private:
  Ref<BaseLocationItemMigrationData> CreateMigrationData() const override;

  STORED(DummyLocationItemConfig, LocationItemConfig);
};

}  // namespace Tidewell
