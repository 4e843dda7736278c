/*
 * Stands in for a real store: a purchase waits three seconds, is counted in the statistics and
 * completes, while restoring and forcing do nothing.
 */
#include "engine/loop/waits.h"
#include "game/commerce/store/i_store_service.h"
#include "game/commerce/store/purchase_statistics.h"
#include "game/core/services/base_service.h"

namespace Tidewell {

// A store that sells everything after a short wait, with no payment: for machines without a store.
class DummyStoreService final : public BaseService, public IStoreService {
public:
  static constexpr double PURCHASE_DELAY_SIMULATION_SECONDS = 3.0;

  Task<> Purchase(std::string productUid, Ref<IPurchaseSource>) override {
    co_await Delay(FromSeconds(PURCHASE_DELAY_SIMULATION_SECONDS));
    // The product uid doubles as payment id, so two purchases of one product carry the same id.
    // The purchase completes without waiting for this command to end.
    RecordPurchaseStatisticsCommand{.ProductUid = productUid, .Amount = 1, .PaymentId = productUid}.Execute().Forget();
  }
  void RestorePurchases() override {}
  std::string GetLocalizedPrice(const std::string&) const override { return "-"; }
  std::string GetTitleKey(const std::string&) const override { return {}; }
  void ForceCompletePurchases() override {}

private:
  Task<> OnRun() override { return {}; }

  STORED(DummyStoreService, BaseService);
};

REGISTER_STORED(DummyStoreService);

}  // namespace Tidewell
