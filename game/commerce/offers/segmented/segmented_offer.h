#pragma once

#include <string>
#include <vector>

#include "base/async/busy_flag.h"
#include "game/commerce/offers/base_offer.h"
#include "game/commerce/offers/segmented/segmented_offer_slot.h"

namespace Tidewell {

// An offer of several slots, each bought up to its limit for money or for the game's currency, and a free bonus pack
// once all are bought out. Its class name picks the popup among the skins of the family.
class SegmentedOffer final : public BaseOffer {
public:
  static constexpr char BONUS_SLOT_UID[] = "bonus_slot_uid";

  using BaseOffer::BaseOffer;

  const std::vector<Ref<SegmentedOfferSlot>>& Slots() const { return _slots; }
  const ConsumableCounts& BonusConsumables() const { return _bonusConsumables; }
  bool SlotsHard() const { return _slotsHard; }
  void SetBonusRewardPopupSkinType(GiveRewardPopupSkinType skin) { _bonusRewardPopupSkinType = skin; }
  void SetBonusRewardPopupReference(AssetReference reference) { _bonusRewardPopupReference = std::move(reference); }

  // Buys one unit of the slot; false when the store did not sell it. Fails for a slot the offer does not hold, or
  // when the spend of a currency price is declined.
  Task<bool> TryPurchaseSlot(std::string slotUid);
  Task<> FinalizePurchase(std::vector<ConsumableAmount> consumables, std::string slotUid,
                          std::function<Task<>()> owed = {}) override;
  // Counts one purchase, and completes the offer or keeps it for its bonus.
  Task<> CompleteSlotPurchase(std::string slotUid);
  Task<> TakeBonusConsumables();
  // Whether a purchase of a slot is under way.
  bool IsPurchasing() const { return _purchasing.IsBusy(); }

  Ref<BaseOfferPopupModel> CreatePopupModel() override;

  bool TryDeserialize(const Json& input) override;
  bool TrySerialize(Json& output) const override;
  using BaseOffer::TryDeserialize;

protected:
  Ref<IUiElementModel> GetRewardPopupModel(const std::string& slotUid) override;
  void WriteStartOfferData() override;
  void ParseChosenOfferPack(const XmlElement& pack) override;

private:
  Ref<SegmentedOfferSlot> FindSlot(const std::string& slotUid) const;
  Task<> WriteStartOfferDataAsync();

  bool _slotsHard = false;
  bool _bonusTaken = false;
  BusyFlag _purchasing;
  ConsumableCounts _bonusConsumables;
  std::vector<Ref<SegmentedOfferSlot>> _slots;
  GiveRewardPopupSkinType _bonusRewardPopupSkinType = GiveRewardPopupSkinType::None;
  AssetReference _bonusRewardPopupReference;
};

}  // namespace Tidewell
