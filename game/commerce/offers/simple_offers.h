#pragma once

#include "game/commerce/offers/base_offer.h"

namespace Tidewell {

// A bank sale: while it runs, the bank sells the packs of its own list at "Offers/" + its uid.
class BankOffer final : public BaseOffer {
public:
  using BaseOffer::BaseOffer;

  Ref<BaseOfferPopupModel> CreatePopupModel() override;

  // Once the bank has put its own list in force, the running sales put theirs.
  static Task<> ApplyRunningSales();

protected:
  Task<> OnInitialize() override;
  void OnStateUpdate() override;

private:
  Task<> PutListInForce();
  static Task<> PutBankListBack();

  bool _itemsReplaced = false;
};

// An invitation to another game of the maker.
class CrossPromoOffer final : public BaseOffer {
public:
  using BaseOffer::BaseOffer;

  Ref<BaseOfferPopupModel> CreatePopupModel() override;
};

// Only a uid: it removes a record, or makes a default one.
class FakeOffer final : public BaseOffer {
public:
  using BaseOffer::BaseOffer;

  Ref<BaseOfferPopupModel> CreatePopupModel() override { return NoPopupModel(); }
};

}  // namespace Tidewell
