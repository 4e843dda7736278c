#include "game/economy/consumables/attachments/random_attachments.h"

#include "engine/loop/time.h"
#include "game/core/collections/random_picks.h"

namespace Tidewell {

const ConsumableInfo& BaseRandomAttachment::Current() const {
  if (!_locked || !_lastTime) ChooseIfStale();
  return _last;
}

// A roll that found nothing stands as long as any other, so that a config and its count belong to the same choice.
void BaseRandomAttachment::ChooseIfStale() const {
  if (_lastTime && Time::GameTime() - *_lastTime < 500ms) return;
  _lastTime = Time::GameTime();
  _last = Draw().value_or(_last);
}

Ref<BaseAttachment> BaseRandomAttachment::Clone() const {
  const auto clone = DeepCopy(Ref(const_cast<BaseRandomAttachment*>(this)));
  clone->SetProbability(1);
  return clone;
}

RandomItemConsumableAttachment::RandomItemConsumableAttachment(std::vector<Item> items, float probability)
    : _items(std::move(items)) {
  SetProbability(probability);
}

std::optional<ConsumableInfo> RandomItemConsumableAttachment::Draw() const {
  if (_items.empty()) return std::nullopt;
  const Item item = GetRandomItem(_items);
  return ConsumableInfo{item._consumableConfig, RandomInRange(item._minCount, item._maxCount + 1)};
}

OrderedRandomItemConsumableAttachment::OrderedRandomItemConsumableAttachment(std::vector<OrderedItem> items,
                                                                             float probability)
    : _items(std::move(items)) {
  SetProbability(probability);
}

std::optional<ConsumableInfo> OrderedRandomItemConsumableAttachment::Draw() const {
  for (const OrderedItem& item : _items)
    if (RollChance(item._probability)) return ConsumableInfo{item._consumableConfig, item._count};
  return std::nullopt;
}

REGISTER_STORED(RandomItemConsumableAttachment);
REGISTER_STORED(OrderedRandomItemConsumableAttachment);

}  // namespace Tidewell
