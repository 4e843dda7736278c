/*
 * Draws the goods, counts and price multipliers that the market offers, and works out what it pays
 * for goods sold to it. A group picks one of the goods open at a player level, and that good draws
 * its count and loads its item config. Level rows and slot rows go through one lookup, which takes
 * the row with the highest threshold reached. Selling starts from a uid instead and looks for the
 * group that lists it. Validate gathers the settings that would make a draw throw or a lookup
 * miss.
 */
#include "game/commerce/market/market_config.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "base/text/format.h"
#include "engine/loop/engine.h"
#include "game/core/collections/random_picks.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/services/content/commands/load_commands.h"

namespace Tidewell {
namespace {

// The first of the rows with the highest key that is not above the limit; rows of one key keep their order.
template <class Row, class Key>
const Row* HighestNotAbove(const std::vector<Row>& rows, int limit, Key key) {
  const Row* best = nullptr;
  // The rows need not be sorted: with keys 10, 1 and 5 and a limit of 7, the row of key 5 wins. A
  // limit below every key leaves the result null, which each caller has to handle.
  for (const Row& row : rows)
    if (key(row) <= limit && (!best || key(row) > key(*best))) best = &row;
  return best;
}

}  // namespace

int MarketConsumableLevel::GetRandomCount() const { return RandomInRange(_min, _max); }

int MarketConsumable::GetCountConsumableByLevel(int level) const {
  // The default range is drawn even when a level row then replaces it, so such a call draws twice.
  const int byDefault = RandomInRange(_min, _max);
  const auto* row =
      HighestNotAbove(_levelCountsMod, level, [](const MarketConsumableLevel& entry) { return entry._level; });
  return row ? row->GetRandomCount() : byDefault;
}

// Taking self by value gives the coroutine its own copy of the good, so the caller's object may go
// away while the config loads.
Task<ConsumableInfo> MarketConsumable::GetRandomConsumableInfo(this MarketConsumable self, int level) {
  const int count = self.GetCountConsumableByLevel(level);
  const auto config = co_await LoadConfigCommand<ItemConsumableConfig>(self._consumableReference).Execute();
  co_return ConsumableInfo{config, count};
}

std::vector<MarketConsumable> MarketConsumableGroup::GetConsumablesByLevel(int level) const {
  std::vector<MarketConsumable> open;
  for (const auto& consumable : _consumables)
    if (consumable._level <= level) open.push_back(consumable);
  return open;
}

Task<ConsumableInfo> MarketConsumableGroup::GetRandomConsumableByLevel(this MarketConsumableGroup self, int level) {
  const auto open = self.GetConsumablesByLevel(level);
  // The checked at() is what turns an empty list into an exception instead of a read past its end.
  const MarketConsumable pick = open.at(RandomIndex(open.size()));
  co_return co_await pick.GetRandomConsumableInfo(level);
}

bool MarketConsumableGroup::ContainsConsumable(const std::string& uid) const { return GetConsumableById(uid); }

// The pointer leads into _consumables and lasts only as long as that vector stays unchanged. The
// player level plays no part here, and the first of two goods with one uid is found.
const MarketConsumable* MarketConsumableGroup::GetConsumableById(const std::string& uid) const {
  for (const auto& consumable : _consumables)
    if (consumable._uid == uid) return &consumable;
  return nullptr;
}

int MarketConsumableGroup::GetMaxSlotsByCurrentSlots(int currentSlots) const {
  // With rows of 6 slots to 4 and 8 slots to 5, a market of 7 slots gives 4, while one of 5 slots
  // has no row.
  const auto* row = HighestNotAbove(_slots, currentSlots, [](const GroupSlots& entry) { return entry._currentSlots; });
  if (!row) throw std::out_of_range("The market group has no slot row for " + std::to_string(currentSlots) + " slots");
  return row->_maxSlots;
}

float MarketConsumableGroup::GetRandomPriceMultiplier() const {
  return Engine::Current().GetRandom().Range(_defaultPriceMultiplierMin, _defaultPriceMultiplierMax);
}

int MarketConfig::GetSellPrice(const ItemConsumableConfig& item, int count) const {
  return GetSellPrice(item.Uid(), item.SellPrice(), count);
}

int MarketConfig::GetSellPrice(const std::string& uid, int sellPrice, int count) const {
  float multiplier = _sellPriceBaseMultiplier;
  for (const auto& group : _groups)
    if (group.ContainsConsumable(uid)) {
      // The group's multiplier replaces the base one rather than scaling it, and the first group
      // that lists the uid decides.
      multiplier = group.SellMultiplier();
      break;
    }
  // The product is taken in 64 bits, since price times count can overflow an int. At a multiplier
  // of 0.5, 3 pieces priced 10 give 15; 3 pieces priced 1 give 1.5, rounded to 2 and then raised
  // to 3.
  const float total = static_cast<float>(static_cast<int64_t>(sellPrice) * count) * multiplier;
  return std::max(count, Round(total));
}

bool MarketConfig::CanSaleLastItem(const ItemConsumableConfig& item) const {
  return CanSaleLastItem(item.GetItemConsumableKind());
}

bool MarketConfig::CanSaleLastItem(ItemConsumableKind kind) const {
  // A sale of the last piece is refused only when both kinds are set and the item's kind contains
  // the configured one.
  return kind.IsNothing() || _notLastSaleItem.IsNothing() || !kind.Contains(_notLastSaleItem);
}

int MarketConfig::GetMaxCountById(const std::string& uid, int level) const {
  for (const auto& group : _groups)
    if (const auto* consumable = group.GetConsumableById(uid)) return consumable->GetCountConsumableByLevel(level);
  return 0;
}

int MarketConfig::Round(float number) {
  // Infinity gives 0 as well as NaN, so it does not end up at the int limits.
  if (!std::isfinite(number)) return 0;
  // The limits are compared as doubles because a float cannot hold 2147483647 exactly, and a cast
  // from beyond the int range is undefined.
  const double clamped = std::clamp(double(number), -2147483648.0, 2147483647.0);
  const double whole = std::fmod(clamped, 1.0) >= 0.5 ? std::ceil(clamped) : std::floor(clamped);
  return static_cast<int>(std::clamp(whole, -2147483648.0, 2147483647.0));
}

std::vector<int> MarketConfig::ParseIntArrayByString(const std::string& text) {
  std::vector<int> numbers;
  size_t start = 0;
  // Running up to and including the text's size ends the loop after the last piece: there comma
  // equals the size, and start moves one past it.
  while (start <= text.size()) {
    const size_t comma = std::min(text.find(',', start), text.size());
    std::string_view piece(text.data() + start, comma - start);
    while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
    while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
    int number = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), number);
    // A piece counts only if it is a whole number from end to end, so "4, 5x,,6" gives 4 and 6.
    // Dropped pieces leave no gap, so later numbers move up.
    if (!piece.empty() && error == std::errc() && end == piece.data() + piece.size()) numbers.push_back(number);
    start = comma + 1;
  }
  return numbers;
}

// Problems are collected rather than thrown, so one pass reports them all with their place in the
// config.
std::vector<std::string> MarketConfig::Validate() const {
  std::vector<std::string> problems;
  const auto checkRange = [&](const std::string& place, int lowest, int highest) {
    if (lowest > highest) problems.push_back(Format("{}._min: above _max", place));
  };
  if (_slotsPrice.empty()) problems.push_back("_slotsPrice: the market needs the price of a bought slot");
  for (size_t g = 0; g < _groups.size(); ++g) {
    const MarketConsumableGroup& group = _groups[g];
    const std::string place = Format("_groups[{}]", g);
    // One row at or below the default slot count is enough to keep GetMaxSlotsByCurrentSlots from
    // throwing at that count and at larger ones.
    if (std::ranges::none_of(group._slots, [&](const auto& row) { return row._currentSlots <= _slotsCountDefault; }))
      problems.push_back(Format("{}._slots: a group needs a row for the market's {} slots", place, _slotsCountDefault));
    if (group._defaultPriceMultiplierMin > group._defaultPriceMultiplierMax)
      problems.push_back(Format("{}._defaultPriceMultiplierMin: above _defaultPriceMultiplierMax", place));
    for (size_t c = 0; c < group._consumables.size(); ++c) {
      const MarketConsumable& good = group._consumables[c];
      checkRange(Format("{}._consumables[{}]", place, c), good._min, good._max);
      // Prices and counts find a good by its uid, so the uid must be the name of the config it loads.
      if (good._consumableReference != AssetReference::FromAddress(ConsumableUtility::GetKey(good._uid)))
        problems.push_back(Format("{}._consumables[{}]._uid: {} is not the good that _consumableReference loads", place,
                                  c, good._uid));
      for (size_t r = 0; r < good._levelCountsMod.size(); ++r)
        checkRange(Format("{}._consumables[{}]._levelCountsMod[{}]", place, c, r), good._levelCountsMod[r]._min,
                   good._levelCountsMod[r]._max);
    }
  }
  // The emptiness test has to come first, because back() on an empty vector is undefined.
  if (!_groups.empty() &&
      std::ranges::none_of(_groups.back()._consumables, [](const auto& good) { return good._level <= 1; }))
    problems.push_back(
        Format("_groups[{}]._consumables: the last group fills every other slot and needs a good from "
               "level 1",
               _groups.size() - 1));
  return problems;
}

REGISTER_CHECKED_STORED(MarketConfig);

}  // namespace Tidewell
