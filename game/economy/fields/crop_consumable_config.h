#pragma once

#include "game/economy/consumables/configs/item_consumable_config.h"

namespace Tidewell {

class SceneObject;

enum class CropColliderSize { Small, Medium, Big };
ENUM_NAMES(CropColliderSize, Small, Medium, Big);

// How a crop looks at one stage: a skin of the field's skeleton, and the collider that fits it.
struct CropSkin {
  std::string SkinName;
  CropColliderSize Size = CropColliderSize::Small;

  STORED_RECORD(SkinName, Size);
};

// A crop as a self-working field shows it.
struct CropPreview {
  Ref<SceneObject> Preview;
  CropColliderSize Size = CropColliderSize::Small;

  STORED_RECORD(Preview, Size);
};

// What a field grows. Its contract has the same uid, and names it as the first cost; planting takes only the coins.
class CropConsumableConfig final : public ItemConsumableConfig {
public:
  int CropPrice() const { return _cropPrice; }
  std::vector<std::string> Validate() const;

  std::vector<CropSkin> SkinNames;  // In the order of growth; the last is the ripe crop.

private:
  int _cropPrice = 0;

  STORED(CropConsumableConfig, ItemConsumableConfig, SkinNames, _cropPrice);
};

}  // namespace Tidewell
