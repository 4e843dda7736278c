/*
 * Draws a consumable by chance and remembers it, so that separate reads of config and count agree.
 * The getters go through Current, which asks ChooseIfStale for a fresh choice, and that calls the
 * subclass's Draw. One subclass picks an entry and an amount within its bounds, the other walks
 * its entries in order and rolls for each until one wins.
 */
#include "game/economy/consumables/attachments/random_attachments.h"

#include "base/text/format.h"
#include "engine/loop/time.h"
#include "game/core/collections/random_picks.h"

namespace Tidewell {

const ConsumableInfo& BaseRandomAttachment::Current() const {
  // A lock freezes an existing choice at whatever age, but a locked attachment that has never
  // chosen still draws once.
  if (!_locked || !_lastTime) ChooseIfStale();
  return _last;
}

// A roll that found nothing stands as long as any other, so that a config and its count belong to the same choice.
void BaseRandomAttachment::ChooseIfStale() const {
  // A choice made at 10.0 s is returned at 10.4 s and replaced at 10.5 s.
  if (_lastTime && Time::GameTime() - *_lastTime < 500ms) return;
  _lastTime = Time::GameTime();
  _last = Draw().value_or(_last);
}

Ref<BaseAttachment> BaseRandomAttachment::Clone() const {
  const auto clone = DeepCopy(Ref(const_cast<BaseRandomAttachment*>(this)));
  // The copy gets probability 1, whatever the source had.
  clone->SetProbability(1);
  return clone;
}

RandomItemConsumableAttachment::RandomItemConsumableAttachment(std::vector<Item> items, float probability)
    : _items(std::move(items)) {
  SetProbability(probability);
}

std::optional<ConsumableInfo> RandomItemConsumableAttachment::Draw() const {
  // There is nothing to pick from in an empty list, so the previous choice stays.
  if (_items.empty()) return std::nullopt;
  const Item item = GetRandomItem(_items);
  // The upper bound is passed one higher so that the most can come up too: bounds 2 and 4 pass 2
  // and 5.
  return ConsumableInfo{item._consumableConfig, RandomInRange(item._minCount, item._maxCount + 1)};
}

OrderedRandomItemConsumableAttachment::OrderedRandomItemConsumableAttachment(std::vector<OrderedItem> items,
                                                                             float probability)
    : _items(std::move(items)) {
  SetProbability(probability);
}

std::optional<ConsumableInfo> OrderedRandomItemConsumableAttachment::Draw() const {
  // Order matters: with chances of 0.5 and 0.5 the first entry wins half the time, the second a
  // quarter, and a quarter of draws give nothing.
  for (const OrderedItem& item : _items)
    if (RollChance(item._probability)) return ConsumableInfo{item._consumableConfig, item._count};
  return std::nullopt;
}

std::vector<std::string> RandomItemConsumableAttachment::Validate() const {
  std::vector<std::string> problems;
  for (size_t index = 0; index < _items.size(); ++index) {
    const Item& item = _items[index];
    // Names the entry in the message, as in _items[2]._minCount. Checking goes on after a problem,
    // so one pass reports them all.
    const std::string place = Format("_items[{}].", index);
    if (!item._consumableConfig) problems.push_back(place + "_consumableConfig: an attachment needs its good");
    if (item._minCount <= 0) problems.push_back(place + "_minCount: a draw gives at least 1");
    if (item._maxCount < item._minCount)
      problems.push_back(place + "_maxCount: a draw's most is no less than its least");
  }
  return problems;
}

std::vector<std::string> OrderedRandomItemConsumableAttachment::Validate() const {
  std::vector<std::string> problems;
  for (size_t index = 0; index < _items.size(); ++index) {
    const OrderedItem& item = _items[index];
    const std::string place = Format("_items[{}].", index);
    if (!item._consumableConfig) problems.push_back(place + "_consumableConfig: an attachment needs its good");
    if (item._count <= 0) problems.push_back(place + "_count: a draw gives at least 1");
  }
  return problems;
}

REGISTER_CHECKED_STORED(RandomItemConsumableAttachment);
REGISTER_CHECKED_STORED(OrderedRandomItemConsumableAttachment);

}  // namespace Tidewell
