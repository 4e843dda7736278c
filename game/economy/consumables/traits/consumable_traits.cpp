/*
 * Holds the trait methods that need more than a field's value: the lens test, the conversion of
 * attachments, and the assets and checks of a location's reward.
 */
#include "game/economy/consumables/traits/consumable_traits.h"

#include <limits>

#include "game/economy/consumables/attachments/consumable_attachment.h"

namespace Tidewell {

bool AvailableForLensTrait::IsAvailable() const {
  // A copy, since the predicate may release itself.
  const auto predicate = _isAvailablePredicate;
  // With no predicate installed the items are available.
  return !predicate || predicate();
}

std::vector<Ref<IItemConsumableAttachment>> ConsumablesAttachmentTrait::Attachments() const {
  // Each reference is converted to the interface type, in a new vector, so changing the result
  // leaves the trait's list alone.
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
// The words may stay unset: the closing popup then keeps its own.
std::vector<std::string> LocationRewardTrait::Validate() const {
  std::vector<std::string> problems;
  // Written as a negated range because comparisons with NaN are false: NaN is reported, as are
  // negative and infinite values, while 0 passes.
  if (!(_tokensCostPerDrop >= 0 && _tokensCostPerDrop <= std::numeric_limits<float>::max()))
    problems.push_back("_tokensCostPerDrop: a token costs 0 goods or more");
  if (!_npcIconReference.IsSet()) problems.push_back("_npcIconReference: the reward needs its character");
  return problems;
}

REGISTER_CHECKED_STORED(LocationRewardTrait);

}  // namespace Tidewell
