/*
 * Turns a pack into the attachments it stands for, each class choosing in its own way. One draws a
 * weighted bucket and remembers it, one draws a weighted entry and multiplies its count, and one
 * picks the goods the player holds least of. The first and the last roll the pack's probability
 * before choosing, and give an empty list when the roll fails.
 */
#include "game/economy/consumables/attachments/attachment_packs.h"

#include "base/text/format.h"
#include "engine/loop/engine.h"
#include "game/core/collections/random_picks.h"
#include "game/economy/consumables/consumable_utility.h"

namespace Tidewell {

Ref<BaseAttachment> BaseAttachmentPack::Clone() const {
  const auto clone = DeepCopy(Ref(const_cast<BaseAttachmentPack*>(this)));
  // Only the copy gets probability 1, so its roll cannot turn it away; the original keeps its own
  // chance.
  clone->SetProbability(1);
  return clone;
}

std::vector<Ref<BaseAttachment>> ItemConsumablesAttachmentPack::GetAttachments() {
  // An empty draw is remembered too: the optional is then set and holds an empty list, so asking
  // again does not give a failed roll a second chance.
  if (!_cachedAttachments) _cachedAttachments = Draw();
  return *_cachedAttachments;
}

std::vector<Ref<BaseAttachment>> ItemConsumablesAttachmentPack::Draw() const {
  if (!RollChance(Probability()) || _rateConsumablesPairs.empty()) return {};
  // The rates match the pairs by index, so both must come from the same list in the same order.
  const auto rates = GetConverted(_rateConsumablesPairs, &RateConsumablesPair::Rate);
  const RateConsumablesPair bucket =
      GetRandomFromCollection(_rateConsumablesPairs, rates, Engine::Current().GetRandom());
  return {bucket.GetConsumableAttachments().begin(), bucket.GetConsumableAttachments().end()};
}

std::vector<Ref<BaseAttachment>> RandomItemConsumableAttachmentPack::GetAttachments() {
  std::vector<std::pair<RandomConsumableAttachment, float>> entries;
  for (const auto& entry : _randomConsumableAttachments) entries.emplace_back(entry, entry._rate);

  const RandomConsumableAttachment entry = GetRandomItem(entries, Engine::Current().GetRandom());
  const auto picked = GetRandomItem(entry._attachments);
  if (!picked) return {};
  // The maximum is left out of the range: from 2 to 4 the factor is 2 or 3, so a picked count of 5
  // becomes 10 or 15. With both at 3, the factor is 3.
  const int factor = RandomInRange(entry._minimumCount, entry._maximumCount);
  return {New<ItemConsumableAttachment>(picked->GetItemConsumableConfig(), picked->Count() * factor)};
}

RandomSmartAttachmentsPack::RandomSmartAttachmentsPack(std::vector<Item> items, float probability, int packsQuantity)
    : _packsQuantity(packsQuantity), _attachments(std::move(items)) {
  SetProbability(probability);
}

std::vector<Ref<BaseAttachment>> RandomSmartAttachmentsPack::GetAttachments() {
  if (!RollChance(Probability())) return {};

  // A copy is sorted, so the stored order stays as configured. Counts are read on each call, so
  // the choice follows what the player holds now.
  std::vector<Item> items = _attachments;
  Sort(items, [](const Item& item) { return ConsumableUtility::GetConsumableCount(item._consumableConfig->Uid()); });

  std::vector<Ref<BaseAttachment>> scarcest;
  // Holding 9, 2 and 5 of three goods with _packsQuantity 2 gives those with 2 and 5. Fewer items
  // than the quantity gives them all, and a quantity of zero or less gives none; the signed size
  // keeps that comparison right for negatives.
  for (const Item& item : items)
    if (std::ssize(scarcest) < _packsQuantity)
      scarcest.push_back(New<ItemConsumableAttachment>(item._consumableConfig, item._count));
  return scarcest;
}

REGISTER_STORED(ItemConsumablesAttachmentPack);
std::vector<std::string> RandomItemConsumableAttachmentPack::Validate() const {
  std::vector<std::string> problems;
  for (size_t index = 0; index < _randomConsumableAttachments.size(); ++index) {
    const RandomConsumableAttachment& entry = _randomConsumableAttachments[index];
    const std::string place = Format("_randomConsumableAttachments[{}].", index);
    if (entry._attachments.empty()) problems.push_back(place + "_attachments: an entry needs its attachments");
    // Equal bounds pass, as they stand for a fixed factor.
    if (entry._maximumCount < entry._minimumCount)
      problems.push_back(place + "_maximumCount: an entry's most is no less than its least");
  }
  return problems;
}

std::vector<std::string> RandomSmartAttachmentsPack::Validate() const {
  std::vector<std::string> problems;
  for (size_t index = 0; index < _attachments.size(); ++index) {
    const Item& item = _attachments[index];
    const std::string place = Format("_attachments[{}].", index);
    if (!item._consumableConfig) problems.push_back(place + "_consumableConfig: an attachment needs its good");
    // Each item is checked for both problems, so one with no config and a count of 0 is reported
    // twice under the same index.
    if (item._count <= 0) problems.push_back(place + "_count: an attachment gives at least 1");
  }
  return problems;
}

REGISTER_CHECKED_STORED(RandomItemConsumableAttachmentPack);
REGISTER_CHECKED_STORED(RandomSmartAttachmentsPack);

}  // namespace Tidewell
