/*
 * Builds a probability-weighted goods attachment, turns goods attachments into item attachments,
 * and searches a mixed list for a consumable. Validation of both attachment types goes through one
 * helper, so they report a missing config in the same words.
 */
#include "game/economy/consumables/attachments/consumable_attachment.h"

#include <algorithm>

namespace Tidewell {

// The probability is kept by the base class, so it goes through the setter and not the initializer
// list.
ItemConsumableAttachment::ItemConsumableAttachment(Ref<ItemConsumableConfig> config, int count, float probability)
    : _consumableConfig(std::move(config)), _count(count) {
  SetProbability(probability);
}

Ref<ItemAttachment> AttachmentExtension::ToItemAttachment(const IItemConsumableAttachment& attachment) {
  return New<ItemAttachment>(attachment.GetItemConsumableConfig(), attachment.Count());
}

std::vector<Ref<IItemAttachment>> AttachmentExtension::ToItemAttachments(
    const std::vector<Ref<IItemConsumableAttachment>>& attachments) {
  std::vector<Ref<IItemAttachment>> lines;
  // Entries are dereferenced unchecked, so the list must hold no null; order and length carry
  // over.
  for (const auto& attachment : attachments) lines.push_back(ToItemAttachment(*attachment));
  return lines;
}

bool AttachmentExtension::Contains(const std::vector<Ref<BaseAttachment>>& attachments,
                                   const IConsumableConfig& consumable) {
  // Goods match by uid, so two separate config objects with the same uid count as equal. An entry
  // of another kind, or one without a config, is passed over.
  return std::ranges::any_of(attachments, [&](const auto& attachment) {
    const auto goods = As<IItemConsumableAttachment>(attachment);
    const auto config = goods ? goods->GetItemConsumableConfig() : nullptr;
    return config && config->Uid() == consumable.Uid();
  });
}

namespace {

std::vector<std::string> CheckGood(bool isSet) {
  // An empty list means valid.
  if (!isSet) return {"_consumableConfig: an attachment needs its good"};
  return {};
}

}  // namespace

std::vector<std::string> ConsumableAttachment::Validate() const { return CheckGood(_consumableConfig != nullptr); }
std::vector<std::string> ItemConsumableAttachment::Validate() const { return CheckGood(_consumableConfig != nullptr); }

REGISTER_CHECKED_STORED(ConsumableAttachment);
REGISTER_CHECKED_STORED(ItemConsumableAttachment);

}  // namespace Tidewell
