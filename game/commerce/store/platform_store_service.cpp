#include <set>

#include "base/text/format.h"
#include "engine/mobile/purchase_store.h"
#include "game/commerce/bank/bank_messages.h"
#include "game/commerce/store/i_purchase_restore_service.h"
#include "game/commerce/store/i_store_service.h"
#include "game/commerce/store/in_app_products_config.h"
#include "game/commerce/store/purchase_source.h"
#include "game/commerce/store/purchase_statistics.h"
#include "game/commerce/store/purchase_utility.h"
#include "game/core/log/log.h"
#include "game/core/services/base_service.h"
#include "game/core/session/session.h"
#include "game/location/config/location_config.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "game/services/content/commands/asset_references.h"
#include "game/services/localization/i_localization_service.h"
#include "game/services/localization/localization_utility.h"

namespace Tidewell {

// The game's side of the platform's store: it sells the catalogue's products, counts each payment once in the
// statistics, and finishes a transaction at the store only once the purchase journal has finished its record, so
// that nothing is granted twice and nothing paid is lost.
class PlatformStoreService final : public BaseService, public IStoreService {
public:
  Task<> Purchase(std::string productUid, Ref<IPurchaseSource> purchaseSource) override {
    const InAppProduct* product = _products ? _products->GetInAppProduct(productUid) : nullptr;
    if (!product || !product->IsEnabled()) throw Error("The store does not sell " + productUid);
    const InAppProduct sold = *product;

    // The store's own box names the product as the player reads it, in the language now chosen.
    OfferProducts();
    const StoreOutcome outcome =
        co_await PurchaseStore::Buy(sold.GetStoreSpecificId(), purchaseSource ? purchaseSource->SourceUid() : "")
            .WithToken(_session);
    if (outcome.Result == StoreOutcome::Kind::Cancelled) throw CancelledError();
    if (outcome.Result == StoreOutcome::Kind::Failed) throw Error(outcome.Reason);

    _claimed.insert(outcome.Receipt.TransactionId);
    // Before the statistics: a payment that the state counts is then one that its record names.
    _journal->SetTransaction(sold.Uid(), outcome.Receipt.TransactionId);
    co_await RecordPurchaseStatisticsCommand{
        .ProductUid = sold.Uid(), .Amount = sold.PriceTier(), .PaymentId = outcome.Receipt.TransactionId}
        .Execute();
    PublishStorePurchase(sold, outcome.Receipt, PurchaseUtility::GetPurchaseReason(purchaseSource));
    FinishWhenJournalIsDone(_journal->WaitForFinish(), outcome.Receipt.TransactionId).Forget();
  }

  void RestorePurchases() override { PurchaseStore::Restore(); }

  std::string GetLocalizedPrice(const std::string& productUid) const override {
    // The language may have arrived after the store was told of its products.
    if (LocalizationUtility::CurrentLanguageCode() != _offeredLanguage) OfferProducts();
    const InAppProduct* product = _products ? _products->GetInAppProduct(productUid) : nullptr;
    return product ? PurchaseStore::PriceText(product->GetStoreSpecificId()).value_or("-") : "-";
  }

  std::string GetTitleKey(const std::string& productUid) const override {
    const InAppProduct* product = _products ? _products->GetInAppProduct(productUid) : nullptr;
    return product ? product->TitleKey() : std::string();
  }

  void ForceCompletePurchases() override { PurchaseStore::ForceComplete(); }

private:
  Task<> OnRun() override {
    _session = Session::Token();
    _journal = co_await Session::Service::RunAndGet<IPurchaseRestoreService>();
    _products = co_await Load<IInAppProductsConfig>(_inAppProductsConfigReference);
    OfferProducts();
    PurchaseStore::Open();

    _purchased = PurchaseStore::Purchased().Subscribe(this, &PlatformStoreService::OnPurchased);
    if (const auto texts = Session::Service::TryGet<ILocalizationService>())
      _languageChanged = texts->LanguageChangedEvent().Subscribe(this, [this] { OfferProducts(); });
    for (const StoreReceipt& receipt : PurchaseStore::Unfinished()) Deliver(receipt).Forget();
  }

  void OnRelease() override {
    _purchased.Reset();
    _languageChanged.Reset();
  }

  // Tells the store what it sells, each product by its title where the texts have one, and in which language the
  // titles are, which the store's sheet and prices then speak.
  void OfferProducts() const {
    if (!_products) return;
    const auto texts = Session::Service::TryGet<ILocalizationService>();
    const std::string language = LocalizationUtility::CurrentLanguageCode();
    std::vector<StoreProduct> sold;
    for (const InAppProduct& product : _products->InAppProducts()) {
      if (!product.IsEnabled() && !product.IsLegacy()) continue;
      const std::string title =
          texts && !product.TitleKey().empty() ? texts->GetLocalized(product.TitleKey()) : std::string();
      sold.push_back({.StoreId = product.GetStoreSpecificId(),
                      .Title = title.empty() || title == product.TitleKey() ? product.Uid() : title,
                      .UsdPrice = product.UsdPrice()});
    }
    PurchaseStore::SetProducts(std::move(sold), language);
    _offeredLanguage = language;
  }

  const InAppProduct* ProductOf(const std::string& storeId) const {
    for (const InAppProduct& product : _products->InAppProducts())
      if (product.GetStoreSpecificId() == storeId) return &product;
    return nullptr;
  }

  void OnPurchased(const StoreReceipt& receipt) {
    if (!_claimed.contains(receipt.TransactionId)) Deliver(receipt).Forget();
  }

  // A payment that no purchase of this session waits for: one of an earlier run, or one confirmed after a reload.
  // It is granted only through the journal's record of it, told from another purchase of the same product by the
  // transaction, or else by the pack that it was bought for. One that the state counts and no record claims was
  // granted, and only its finish was cut off; one that neither counts nor claims is left unfinished and uncounted for
  // the store to settle, as no record is its.
  Task<> Deliver(StoreReceipt receipt) {
    if (!_claimed.insert(receipt.TransactionId).second) co_return;
    const InAppProduct* product = ProductOf(receipt.StoreId);
    if (!product) {
      Log::Error("PlatformStoreService cannot deliver an unknown product " + receipt.StoreId);
      co_return;
    }
    const InAppProduct sold = *product;
    co_await Session::Service::WaitRun<IProfileService>();
    const auto state = ProfileServiceUtility::GetModel<IStateModel>();
    const bool recorded = state->GetPurchases().contains(receipt.TransactionId);
    if (!co_await _journal->ClaimPayment(sold.Uid(), receipt.Pack, receipt.TransactionId, recorded)) {
      if (recorded) co_return PurchaseStore::Finish(receipt.TransactionId);
      co_return Log::Error("PlatformStoreService leaves the payment " + receipt.TransactionId + " of " + sold.Uid() +
                           " to the store: the journal has no record of it");
    }

    if (!recorded) {
      co_await RecordPurchaseStatisticsCommand{
          .ProductUid = sold.Uid(), .Amount = sold.PriceTier(), .PaymentId = receipt.TransactionId}
          .Execute();
      PublishStorePurchase(sold, receipt, std::nullopt);
    }
    // The statistics' wait may have let the record go.
    if (_journal->RestorePurchase(sold.Uid(), receipt.TransactionId))
      co_await FinishWhenJournalIsDone(_journal->WaitForFinish(), receipt.TransactionId);
  }

  static Task<> FinishWhenJournalIsDone(Task<> journalFinished, std::string transactionId) {
    co_await journalFinished;
    PurchaseStore::Finish(transactionId);
  }

  static void PublishStorePurchase(const InAppProduct& product, const StoreReceipt& receipt,
                                   std::optional<std::string> reason) {
    const auto location = LocationUtility::Service() ? LocationUtility::Service()->GetLocationConfig() : nullptr;
    Message::Bank::StorePurchase::Publish(PurchaseContainer{.ProductId = product.Uid(),
                                                            .PurchaseTime = DateTime::FromUnixSeconds(receipt.Time),
                                                            .OrderId = receipt.TransactionId,
                                                            .LocalPrice = Format("{:.2f}", product.UsdPrice()),
                                                            .LocalCurrency = "USD",
                                                            .StoreId = receipt.StoreId,
                                                            .PriceTier = product.PriceTier(),
                                                            .LocationUid = location ? location->Uid() : "",
                                                            .Reason = reason.value_or("")});
  }

  AssetReference _inAppProductsConfigReference;
  Ref<IInAppProductsConfig> _products;
  Ref<IPurchaseRestoreService> _journal;
  CancellationToken _session;
  std::set<std::string> _claimed;
  Subscription _purchased;
  Subscription _languageChanged;
  mutable std::string _offeredLanguage;

  STORED(PlatformStoreService, BaseService, _inAppProductsConfigReference);
};

REGISTER_STORED(PlatformStoreService);

}  // namespace Tidewell
