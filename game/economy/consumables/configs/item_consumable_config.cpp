/*
 * Gives item consumables their price in diamonds, their content checks and their analytics data,
 * and registers the consumable config types.
 */
#include "game/economy/consumables/configs/item_consumable_config.h"

#include <cmath>
#include <cstdint>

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
  // Goods sold at several units per diamond round up, so a part of a diamond costs a whole one: 25
  // units at 10 each come to 3. A rate of 0 or less gives a price of 0, and the discount is not
  // looked at.
  if (_isDiamondPriceInverse)
    return _diamondPriceInverse > 0 ? CeilToInt(static_cast<float>(quantity) / static_cast<float>(_diamondPriceInverse))
                                    : 0;

  const int price = TruncateToInt(static_cast<double>(quantity) * _diamondPrice);
  // Only a share strictly between 0 and 1 changes the price; the default of 0 means the full
  // price.
  if (!(discount > 0 && discount < 1)) return price;
  // The share is taken as the decimal that content wrote, to the millionth: the float nearest 0.3 lies just above it,
  // and 30 % of 50 diamonds would otherwise round up to 16.
  const int64_t millionths = std::llround(static_cast<double>(discount) * 1e6);
  // For 50 diamonds at 0.3 this is 50 * 300000 / 1e6, exactly 15; for 7 it is 2.1, rounded up to
  // 3.
  return CeilToInt(static_cast<double>(static_cast<int64_t>(price) * millionths) / 1e6);
}

std::vector<std::string> ItemConsumableConfig::Validate() const {
  std::vector<std::string> problems;
  if (_diamondPrice < 0) problems.push_back("_diamondPrice: a good costs 0 diamonds or more");
  if (_level < 0) problems.push_back("_level: a good opens at level 0 or above");
  if (_sellPrice < 0) problems.push_back("_sellPrice: a good sells for 0 coins or more");
  if (_orderExperience < 0) problems.push_back("_orderExperience: an order pays 0 experience or more");
  return problems;
}

REGISTER_STORED(ConsumableConfig);
Task<ItemsSetContainer> ItemConsumableConfig::LoadItemsEventDataContainer() const {
  return AnalyticDataUtility::LoadItemsEventContainer(*this);
}

// The fallback for configs that do not override it, such as `TemporaryConsumableConfig`.
Task<ItemsSetContainer> IConsumableConfig::LoadItemsEventDataContainer() const {
  return AnalyticDataUtility::GetItemsEventContainer(*this);
}

REGISTER_CHECKED_STORED(ItemConsumableConfig);
REGISTER_CHECKED_STORED(TokenConsumableConfig);

}  // namespace Tidewell
