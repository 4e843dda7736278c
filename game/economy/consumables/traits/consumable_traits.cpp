#include "game/economy/consumables/traits/consumable_traits.h"

#include "game/economy/consumables/attachments/consumable_attachment.h"

namespace Tidewell {

bool AvailableForLensTrait::IsAvailable() const {
  // A copy, since the predicate may release itself.
  const auto predicate = _isAvailablePredicate;
  return !predicate || predicate();
}

std::vector<Ref<IItemConsumableAttachment>> ConsumablesAttachmentTrait::Attachments() const {
  return {_attachments.begin(), _attachments.end()};
}

std::vector<AssetUid> LocationRewardTrait::GetAssets() const {
  std::vector<AssetUid> assets;
  AppendAssets(assets, {_npcIconReference});
  return assets;
}

REGISTER_STORED(AvailableForDropOnMapCloseTrait);
REGISTER_STORED(AvailableForLensTrait);
REGISTER_STORED(ConsumablesAttachmentTrait);
REGISTER_STORED(LocationRewardTrait);

}  // namespace Tidewell
