#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/battle_pass/season/battle_pass_source_type.h"
#include "game/commerce/offers/base_offer.h"
#include "game/commerce/offers/offer_popup_description.h"
#include "game/commerce/offers/popups/base_offer_popup_model.h"

namespace Tidewell {

namespace Message::BattlePass::Premium {
struct Toggle;
}

class IBattlePass;

// A sale of the premium track that the offers server runs: a cheaper product, a discount text, and goods that are
// only reported with the purchase.
class BattlePassOffer final : public BaseOffer {
public:
  static constexpr char CLASS_NAME[] = "BattlePassServerOffer";
  static constexpr char SUBTYPE[] = "battle_pass";

  BattlePassOffer(std::string uid, std::string className) : BaseOffer(std::move(uid), std::move(className)) {}

  // The first running or waiting offer of the battle pass's subtype, if it is a sale of ours.
  static Ref<BattlePassOffer> FindSale();
  // Whether the running season's premium track is held already, which leaves a sale of it nothing to sell.
  static bool IsPassHeld();
  // Ends every running sale of a pass that is held.
  static void EndSalesOfAHeldPass();

  // Held while a purchase or the journal grants the pass: the sale that sold it is completed by them, and the others
  // end once the grant is done.
  class Grant {
  public:
    Grant();
    ~Grant();
    Grant(const Grant&) = delete;
    Grant& operator=(const Grant&) = delete;
  };

  const std::string& RealProductId() const { return _realProductId; }
  const std::string& DiscountText() const { return _discountText; }
  AssetReference ViewReference() const override { return _viewReference; }
  std::vector<std::pair<std::string, int>> Consumables() const;

  bool TryDeserialize(const XmlElement& input) override;
  bool TryDeserialize(const Json& input) override;
  bool TrySerialize(Json& output) const override;
  Ref<BaseOfferPopupModel> CreatePopupModel() override;
  // A sale of a pass that is held does not start.
  bool TryFirstStart(DateTime currentTime) override;

protected:
  Task<> OnInitialize() override;
  void OnRelease() override;

private:
  void ParseSale(const XmlElement& item);
  void EndIfPassHeld();
  void OnPremiumToggle(const Message::BattlePass::Premium::Toggle& message);

  Subscription _seasonLoaded;
  Subscription _premiumToggled;

  std::map<std::string, uint32_t> _consumables;
  AssetReference _viewReference;
  std::string _realProductId;
  std::string _discountText;
};

// The premium offer's popup: the price the purchase pays, the sale's discount, and what its buttons do.
class BattlePassOfferPopupModel final : public BaseOfferPopupModel {
public:
  using BaseOfferPopupModel::BaseOfferPopupModel;

  // With the sale that runs, if any; the purchase scrolls the map to the character when asked to.
  static Ref<BattlePassOfferPopupModel> Create(Ref<IBattlePass> season, BattlePassSourceType sourceType,
                                               Ref<IOffer> offer, bool scrollOnPurchase);

  std::string LocalizedPrice;
  std::string LocalizedDiscount;
  std::function<void(OfferPopupDescription)> OnBuyClicked;
  std::function<void()> OnCloseClicked;
};

}  // namespace Tidewell
