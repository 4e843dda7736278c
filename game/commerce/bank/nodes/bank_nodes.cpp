#include "game/commerce/bank/bank_messages.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/narrative/nodes/base_trigger.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"

namespace Tidewell {

// The player's dearest purchase cost at least so much.
class MaxPurchasePriceCondition final : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    const int64_t price = ProfileServiceUtility::GetModel<IStateModel>()->MaxPurchasePrice();
    co_return CheckResult{.Result = price >= int64_t{_price}};
  }

  int _price = 0;

  STORED(MaxPurchasePriceCondition, BaseCondition, _price);
};

// The player has made fewer purchases than so many: with 1, only until the first.
class PurchaseCountCondition final : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    const int64_t count = ProfileServiceUtility::GetModel<IStateModel>()->PurchaseCount();
    co_return CheckResult{.Result = count < int64_t{_maxCount}};
  }

  int _maxCount = 0;

  STORED(PurchaseCountCondition, BaseCondition, _maxCount);
};

// A bank purchase has gone through: of one currency, or of any when none is named.
class BankPurchaseCompleteTrigger final : public BaseTrigger {
  void OnInitialize() override {
    _disposable = Message::Bank::BuyComplete::Subscribe(this, &BankPurchaseCompleteTrigger::OnBuyComplete, Priority());
  }

  void OnRelease() override { _disposable.Reset(); }

  void OnBuyComplete(const Message::Bank::BuyComplete& message) {
    if (message.Result.Success && (_consumableUid.empty() || _consumableUid == message.Result.ConsumableUid)) Raise();
  }

  std::string _consumableUid;
  Subscription _disposable;

  STORED(BankPurchaseCompleteTrigger, BaseTrigger, _consumableUid);
};

REGISTER_STORED(MaxPurchasePriceCondition);
REGISTER_STORED(PurchaseCountCondition);
REGISTER_STORED(BankPurchaseCompleteTrigger);

}  // namespace Tidewell
