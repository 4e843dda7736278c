/*
 * Works out what a shop entry costs, how many of it may be owned and whether it is marked as new,
 * all for a given player level. Prices and limits are stored as rows that each apply from a level
 * on, and RowForLevel() picks the row for both. The counts come from the location's items and the
 * player's stock, and the novelty mark is built on those counts and the limit.
 */
#include "game/commerce/shop/catalogue/shop_item_info.h"

#include <algorithm>

#include "base/text/format.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/profile/items/i_location_item_model.h"

namespace Tidewell {

namespace {

// The last row that the level has reached, or null.
template <class Row>
const Row* RowForLevel(const std::vector<Row>& rows, int level) {
  // The rows must stand in order of rising level. With rows from levels 1, 5 and 10, level 7 stops
  // at the row of 10 and gives the row of 5, while level 0 gives null, as does an empty list. The
  // pointer leads into the vector, so it holds only while the vector is unchanged.
  const auto beyond = std::ranges::find_if(rows, [level](const Row& row) { return row._requiredLevel > level; });
  return beyond == rows.begin() ? nullptr : &*std::prev(beyond);
}

}  // namespace

int IShopItemInfo::CurrentItemQuantity() const {
  return static_cast<int>(LocationItemsUtility::Provider()->TryGetLocationItems(ShopItemUid()).size());
}

int IShopItemInfo::FinishedItemQuantity() const {
  // Only items in the "idle" state count as finished; CurrentItemQuantity() counts the others too.
  const LocationItems items = LocationItemsUtility::Provider()->TryGetLocationItems(ShopItemUid());
  return static_cast<int>(
      std::ranges::count_if(items, [](const auto& item) { return item->Model()->State() == "idle"; }));
}

int IShopItemInfo::FreeItemCount() const { return ConsumableUtility::GetConsumableCount(ShopItemUid()); }

// The first limit row decides, and an entry without limit rows is open from level 1.
int ShopItemInfo::UnlockLevel() const {
  return _shopItemQuantityInfos.empty() ? 1 : _shopItemQuantityInfos.at(0)._requiredLevel;
}

const ShopItemInfo::ShopItemPriceInfo* ShopItemInfo::GetPriceInfo(int level) const {
  return RowForLevel(_shopItemPriceInfos, level);
}

ConsumableInfo ShopItemInfo::GetItemPrice(int level, int itemCount) const {
  const ShopItemPriceInfo* row = GetPriceInfo(level);
  if (!row || row->_prices.empty())
    throw NotFoundError(Format("The shop has no price for {} at level {}", _uid, level));
  // Each further item takes the next price, and the last one repeats: with three prices, a count
  // of 0 takes the first, and 2 or 5 takes the third.
  return row->_prices.at(std::min<size_t>(itemCount, row->_prices.size() - 1));
}

int ShopItemInfo::GetMaxItemQuantity(int level) const {
  const ShopItemQuantityInfo* row = RowForLevel(_shopItemQuantityInfos, level);
  // Below the first row's level none may be owned.
  if (!row) return 0;
  // Placed and stored items count together: with a limit of 3, two standing and two in stock make
  // 4, so the override applies when the entry uses one.
  const bool ownsMore = NeedOverrideUsageQuantity() && CurrentItemQuantity() + FreeItemCount() > row->_maxItemQuantity;
  return ownsMore ? _overrideUsageQuantity : row->_maxItemQuantity;
}

// Brings the mark up to date from the counts and the entry's rules. An unlock makes the entry
// unseen again.
void ShopItemInfo::UpdateShopItemNovelty(int level, bool itemUnlocked) {
  const int standing = CurrentItemQuantity();
  const int limit = GetMaxItemQuantity(level);
  const bool isAvailable = FreeItemCount() > 0 && (!NeedOverrideUsageQuantity() || standing < limit);
  const bool hasRule = _isNewUntilNoFreeItems || _isNewUntilOneItemBuilt || _isNewUntilAllItemsBuilt;
  // One rule that has run out is enough to end the novelty. The exception for an unlock keeps an
  // entry new in that one update although an item already stands.
  const bool hasEnded = (_isNewUntilNoFreeItems && !isAvailable) ||
                        (_isNewUntilOneItemBuilt && standing >= 1 && !(_isNewAgainOnceWhenUnlock && itemUnlocked)) ||
                        (_isNewUntilAllItemsBuilt && standing >= limit);

  // Has to come before the lines below, which read Watched.
  if (itemUnlocked) Watched = false;
  // This changes the result only where the all-built rule has ended with nothing standing, as at a
  // limit of 0.
  const bool isUnseenGift =
      !Watched && isAvailable && _showOnlyWhenInStorage && _isNewUntilOneItemBuilt && standing <= 0;
  // A marked entry stays new until it is watched, and after that for as long as a rule still runs.
  // An unmarked one becomes new only while no rule has ended, or as an unseen gift.
  if (_isNew)
    _isNew = !Watched || (hasRule && !hasEnded);
  else
    _isNew = (!hasEnded && (hasRule || !Watched)) || isUnseenGift;
}

void ShopItemInfo::ResetNovelty() {
  // Both are set, since an unwatched entry could be marked again by the next update.
  _isNew = false;
  Watched = true;
}

std::vector<AssetUid> ShopItemInfo::GetAssets() const {
  // An entry shown only from storage names no asset to load with the shop.
  if (_showOnlyWhenInStorage) return {};
  return {LocationItemsUtility::GetKey(_uid)};
}

std::vector<std::string> ShopItemInfo::Validate() const {
  std::vector<std::string> problems;
  // Collects each broken rule with its place and goes on, so one run reports them all.
  const auto check = [&](bool holds, const std::string& place, const char* rule) {
    if (!holds) problems.push_back(Format("{}: {}", place, rule));
  };
  constexpr char LowestLevel[] = "a row applies from level 1 at the lowest";
  check(!_shopItemPriceInfos.empty(), "_shopItemPriceInfos", "an entry needs a price row");
  for (size_t i = 0; i < _shopItemPriceInfos.size(); ++i) {
    check(_shopItemPriceInfos[i]._requiredLevel >= 1, Format("_shopItemPriceInfos[{}]._requiredLevel", i), LowestLevel);
    check(!_shopItemPriceInfos[i]._prices.empty(), Format("_shopItemPriceInfos[{}]._prices", i),
          "a price row needs a price");
  }
  check(!_shopItemQuantityInfos.empty(), "_shopItemQuantityInfos", "an entry needs a limit row");
  for (size_t i = 0; i < _shopItemQuantityInfos.size(); ++i) {
    check(_shopItemQuantityInfos[i]._requiredLevel >= 1, Format("_shopItemQuantityInfos[{}]._requiredLevel", i),
          LowestLevel);
    // Unlimited is the lowest value allowed, and 0 passes as well.
    check(_shopItemQuantityInfos[i]._maxItemQuantity >= Unlimited,
          Format("_shopItemQuantityInfos[{}]._maxItemQuantity", i), "a limit is -1 (any number) or more");
  }
  check(_shopItemView.LocationItemConfigReference().IsSet(), "_shopItemView._locationItemConfigReference",
        "an entry needs the item it sells");
  return problems;
}

REGISTER_CHECKED_STORED(ShopItemInfo);

}  // namespace Tidewell
