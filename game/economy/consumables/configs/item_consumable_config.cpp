#include "game/economy/consumables/configs/item_consumable_config.h"

#include "base/math/scalar.h"
#include "engine/canvas/graphics/image.h"
#include "engine/render/sprite.h"
#include "game/analytics/data/analytic_data_utility.h"
#include "game/profile/state/items_set_container.h"

namespace Tidewell {

void ItemConsumableConfig::LoadIcon(const Ref<Image>& targetImage, bool overrideSprite) const {
  if (!targetImage) return;
  if (overrideSprite)
    targetImage->SetOverrideSprite(_icon);
  else
    targetImage->SetSprite(_icon);
}

int ItemConsumableConfig::GetDiamondPrice(int quantity, float discount) const {
  if (_isDiamondPriceInverse)
    return _diamondPriceInverse > 0 ? CeilToInt(static_cast<float>(quantity) / static_cast<float>(_diamondPriceInverse))
                                    : 0;

  const int price = TruncateToInt(static_cast<double>(quantity) * _diamondPrice);
  return discount > 0 && discount < 1 ? CeilToInt(static_cast<float>(price) * discount) : price;
}

REGISTER_STORED(ConsumableConfig);
Task<ItemsSetContainer> ItemConsumableConfig::LoadItemsEventDataContainer() const {
  return AnalyticDataUtility::LoadItemsEventContainer(*this);
}

Task<ItemsSetContainer> IConsumableConfig::LoadItemsEventDataContainer() const {
  return AnalyticDataUtility::GetItemsEventContainer(*this);
}

REGISTER_STORED(ItemConsumableConfig);
REGISTER_STORED(TokenConsumableConfig);

}  // namespace Tidewell
