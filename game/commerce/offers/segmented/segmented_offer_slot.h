#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/object/enum.h"
#include "base/stored/asset_reference.h"
#include "game/core/documents/serializable.h"
#include "game/profile/player/consumable_count.h"

namespace Tidewell {

// The look of the popup that hands over what a slot brought.
enum class GiveRewardPopupSkinType { None = 0, Box = 1, Chest = 2 };
ENUM_NAMES(GiveRewardPopupSkinType, None, Box, Chest);

// One part of a segmented offer: a store product, or a price in the game's currency, bought up to a limit.
class SegmentedOfferSlot final : public virtual ISerializable, public virtual IXmlSerializable {
public:
  // What one purchase grants, the storage pack included.
  ConsumableCounts AllConsumables() const;
  bool HasCustomPrice() const { return !_customPrice.empty(); }
  const ConsumableCounts& Consumables() const { return _consumables; }
  const ConsumableCounts& StorageConsumables() const { return _storageConsumables; }
  const ConsumableCounts& CustomPrice() const { return _customPrice; }
  const ConsumableCounts& SmartDrop() const { return _smartDrop; }
  int BuyLimit() const { return _buyLimit; }
  const std::string& BuildItemUid() const { return _buildItemUid; }
  const std::string& StorageUid() const { return _storageUid; }

  bool TryDeserialize(const Json& input) override;
  bool TrySerialize(Json& output) const override;
  bool TryDeserialize(const XmlElement& input) override;
  // A slot is never written back to the server's form.
  bool TrySerialize(XmlElement&) const override { return false; }

  bool Completed = false;
  std::string Uid;
  std::string RealProductUid;
  std::string DiscountText;
  int BuyCount = 0;
  // Set by the cell that shows the slot; not stored.
  Tidewell::GiveRewardPopupSkinType GiveRewardPopupSkinType = Tidewell::GiveRewardPopupSkinType::None;
  AssetReference GiveRewardPopupReference;

private:
  std::string _buildItemUid;
  std::string _storageUid;
  int _buyLimit = 0;
  ConsumableCounts _consumables;
  ConsumableCounts _customPrice;
  ConsumableCounts _storageConsumables;
  ConsumableCounts _smartDrop;
};

// Entries of the server's lists: children named "entry" that hold a "string" and an "integer".
namespace OfferXml {

// The text of a child, if the child is there and has text.
std::optional<std::string> ChildText(const XmlElement& element, std::string_view name);
// Decimal, within the type's range; anything else is none.
std::optional<int64_t> ParseInteger(const std::string& text, int64_t lowest, int64_t highest);
// Skips an entry without both children, or with a count that does not read or is not positive.
ConsumableCounts ReadPositiveEntries(const XmlElement& element);
// A consumables object of the record; counts that do not read are passed over.
ConsumableCounts ReadCounts(const Json& object);
Json WriteCounts(const ConsumableCounts& counts);

}  // namespace OfferXml

}  // namespace Tidewell
