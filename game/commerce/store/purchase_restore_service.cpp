#include <algorithm>
#include <set>

#include "base/async/scope_guard.h"
#include "base/async/task_source.h"
#include "base/async/when.h"
#include "engine/loop/waits.h"
#include "engine/storage/preferences.h"
#include "game/battle_pass/battle_pass_messages.h"
#include "game/battle_pass/commands/battle_pass_premium_commands.h"
#include "game/battle_pass/map/i_battle_pass_location_module.h"
#include "game/battle_pass/season/battle_pass_state_model.h"
#include "game/battle_pass/server/battle_pass_offer.h"
#include "game/commerce/offers/i_offer.h"
#include "game/commerce/offers/i_offers_provider.h"
#include "game/commerce/offers/offers_messages.h"
#include "game/commerce/store/i_purchase_restore_service.h"
#include "game/commerce/store/i_store_service.h"
#include "game/commerce/store/purchase_restore_record.h"
#include "game/core/log/log.h"
#include "game/core/services/base_service.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/levels/level_commands.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/network/errors/global_error_handler.h"
#include "game/network/network_service.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/state/state_messages.h"
#include "game/profile/state/state_model.h"
#include "game/profile/state/state_write_blocker.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

class PurchaseRestoreService final : public BaseService, public IPurchaseRestoreService {
public:
  static constexpr char RECORD_PREFS_ID[] = "PurchaseRestoreService.StoredRecord";
  // The records that a later purchase took the place of before the store had answered them, in their order.
  static constexpr char WAITING_PREFS_ID[] = "PurchaseRestoreService.WaitingRecords";
  // Beyond that many, the oldest is given up: a purchase that the store never answered leaves its record for good.
  static constexpr size_t MAX_WAITING = 10;
  // How long a new purchase waits for the last one to reach the server before it gives up.
  static constexpr double SETTLE_TIMEOUT_SECONDS = 30;

  Task<std::string> CreateConsumablesRecord(std::string productId, std::vector<ConsumableAmount> goods,
                                            std::string sourceActionName, std::string sourceObjectName) override {
    PurchaseRestoreRecord record;
    record.ProductId = productId;
    record.Consumables = ToCounts(goods);
    record.SourceActionName = sourceActionName;
    record.SourceObjectName = sourceObjectName;
    co_return co_await Store(std::move(record));
  }

  Task<std::string> CreateOfferConsumablesRecord(std::string productId, std::string offerUid,
                                                 std::vector<ConsumableAmount> goods, std::string slotUid) override {
    PurchaseRestoreRecord record;
    record.ProductId = productId;
    record.OfferUid = offerUid;
    record.OfferSlotUid = slotUid;
    record.Consumables = ToCounts(goods);
    co_return co_await Store(std::move(record));
  }

  Task<std::string> CreateBattlePassPremiumRecord(std::string productId, std::string season) override {
    PurchaseRestoreRecord record;
    record.ProductId = productId;
    record.BattlePassPremium = true;
    record.SourceObjectName = season;
    co_return co_await Store(std::move(record));
  }

  Task<> WriteToState(std::string purchaseId) override {
    if (_current && !IsCurrent(purchaseId)) {
      Log::Error("PurchaseRestoreService marks nothing: the record of " + purchaseId + " was replaced by " +
                 _current->ToString());
      co_return;
    }
    const ScopeGuard answered([this] { EndPurchaseUnderWay(); });
    if (!_current) co_return;
    co_await Mark(purchaseId);
  }

  void SetVerified(const std::string& purchaseId) override {
    if (!IsCurrent(purchaseId))
      throw NotFoundError("PurchaseRestoreService has no record of " + purchaseId + " to verify");
    _current->Verified = true;
    Save();
  }

  void GiveUp(const std::string& purchaseId) override {
    if (IsCurrent(purchaseId)) EndPurchaseUnderWay();
  }

  void Clear(const std::string& purchaseId) override {
    if (!IsCurrent(purchaseId)) {
      Log::Info("PurchaseRestoreService has no record of " + purchaseId + " to clear");
      return;
    }
    // A purchase cut off by the end of the session may still be confirmed: it is settled at the next start.
    if (_session.IsCancelled()) {
      Log::Info("PurchaseRestoreService keeps its record past the end of the session");
      EndPurchaseUnderWay();
      return;
    }
    Report(Finish());
  }

  void SetTransaction(const std::string& productUid, const std::string& transactionId) override {
    if (!_underWay || !_current || _current->ProductId != productUid || _current->TransactionId) return;
    _current->TransactionId = transactionId;
    Save();
  }

  // A counted payment was named in its record before it was counted, so a record that names none is another's.
  Task<bool> ClaimPayment(std::string productUid, std::string pack, std::string transactionId, bool counted) override {
    // Packs of one price share its product: the pack, where both name one, tells them apart.
    const auto bought = [&](const PurchaseRestoreRecord& record) {
      return record.ProductId == productUid && (pack.empty() || record.Pack().empty() || record.Pack() == pack);
    };
    if (_current && _current->TransactionId == transactionId) co_return true;
    if (_current && !_current->TransactionId && !_underWay && !counted && bought(*_current)) {
      _current->TransactionId = transactionId;
      Save();
      co_return true;
    }
    const auto waiting = [&] {
      const auto named =
          std::ranges::find(_waiting, std::optional(transactionId), &PurchaseRestoreRecord::TransactionId);
      if (named != _waiting.end() || counted) return named;
      // The newest first: an older one is more likely of a purchase that the store never took.
      for (auto record = _waiting.end(); record != _waiting.begin();)
        if (--record; !record->TransactionId && bought(*record) && !_promoting.contains(record->PurchaseId()))
          return record;
      return _waiting.end();
    }();
    if (waiting == _waiting.end()) co_return false;
    const std::string purchaseId = waiting->PurchaseId();
    _promoting.insert(purchaseId);
    const ScopeGuard promoted([this, purchaseId] { _promoting.erase(purchaseId); });
    // The record stays among those that wait until it takes the current one's place, so that a kill meanwhile keeps it.
    do {
      co_await SettlePaidPurchase();
    } while (_underWay);
    if (_session.IsCancelled()) throw CancelledError();
    auto found = std::ranges::find(_waiting, purchaseId, &PurchaseRestoreRecord::PurchaseId);
    if (found == _waiting.end()) co_return false;
    PurchaseRestoreRecord record = std::move(*found);
    _waiting.erase(found);
    // The store has taken its payment.
    record.TransactionId = transactionId;
    record.Verified = true;
    Install(std::move(record));
    co_return true;
  }

  bool RestorePurchase(const std::string& productUid, const std::string& transactionId) override {
    if (_current && _current->TransactionId == transactionId) {
      SetVerified(_current->PurchaseId());
      if (_ready) Report(StartRestore());
      return true;
    }
    if (!_current)
      Log::Error("PurchaseRestoreService error restoring purchase, no stored data. productId=" + productUid);
    else if (_current->ProductId != productUid)
      Log::Error("PurchaseRestoreService error restoring purchase, productId does not match: " +
                 _current->ProductId.value_or("") + " != " + productUid);
    else
      Log::Error("PurchaseRestoreService error restoring purchase, the record is not of the payment " + transactionId +
                 ": " + _current->ToString());
    return false;
  }

  Task<> WaitForFinish() override {
    if (!_current) return {};
    return _finished.GetTask();
  }

private:
  Task<> OnRun() override {
    _session = Session::Token();
    if (Preferences::HasKey(RECORD_PREFS_ID)) {
      Log::Info("PurchaseRestoreService Has stored data");
      const std::string text = Preferences::GetString(RECORD_PREFS_ID);
      Log::Info("PurchaseRestoreService stored data: " + text);
      _current = PurchaseRestoreRecord::FromJsonText(text);
      if (!_current) Log::Error("PurchaseRestoreRecord Error deserializing record: " + text);
    }
    if (Preferences::HasKey(WAITING_PREFS_ID)) ReadWaiting(Preferences::GetString(WAITING_PREFS_ID));
    // A record that waits may be claimed later: the restore of any waits for the first screen.
    _screenShown = Message::Ui::ScreenShown::Subscribe(this, &PurchaseRestoreService::OnScreenShown);
    return {};
  }

  // Like the record's own text, a list that cannot be read is logged and passed over, and so is each entry of it.
  void ReadWaiting(const std::string& text) {
    const std::optional<Json> list = Json::TryParse(text);
    bool spoiled = !list || !list->IsArray();
    if (!spoiled)
      for (const Json& entry : list->Items()) {
        auto record = entry.IsString() ? PurchaseRestoreRecord::FromJsonText(entry.As<std::string>()) : std::nullopt;
        if (record)
          _waiting.push_back(std::move(*record));
        else
          spoiled = true;
      }
    if (spoiled) Log::Error("PurchaseRestoreRecord Error deserializing waiting records: " + text);
  }

  void OnRelease() override {
    _screenShown = {};
    _writeComplete = {};
    _offersReady = {};
    _battlePassReady = {};
  }

  static ConsumableCounts ToCounts(const std::vector<ConsumableAmount>& goods) {
    ConsumableCounts counts;
    for (const auto& [config, count] : goods)
      if (config) AddConsumableCount(counts, config->Uid(), count);
    return counts;
  }

  bool IsCurrent(const std::string& purchaseId) const { return _current && _current->PurchaseId() == purchaseId; }

  Task<std::string> Store(PurchaseRestoreRecord record) {
    // Purchases that waited for the same one go in turn: the first to resume puts its record under way.
    do {
      co_await SettlePaidPurchase();
    } while (_underWay);
    // The one waited for may have ended with the session, its record kept for the store's confirmation at the next
    // start: a purchase of the session that is over must not put its own record in that one's place.
    if (_session.IsCancelled()) throw CancelledError();
    const std::string purchaseId = record.PurchaseId();
    Install(std::move(record));
    _underWay = TaskSource<>();
    co_return purchaseId;
  }

  // Puts a record in the current one's place. One that the store has not answered waits for its answer beside it.
  void Install(PurchaseRestoreRecord record) {
    if (_current && _current->Verified)
      Log::Error("PurchaseRestoreService stored purchase override, prev=" + _current->ToString());
    else if (_current) {
      _waiting.push_back(std::move(*_current));
      if (_waiting.size() > MAX_WAITING) {
        Log::Warning("PurchaseRestoreService gives up waiting for " + _waiting.front().ToString());
        _waiting.erase(_waiting.begin());
      }
    }
    // Whoever waited for the record replaced here is told so only once this one is in place.
    const TaskSource<> replaced = std::exchange(_finished, {});
    _current = std::move(record);
    Save();
    replaced.Complete();
  }

  // A buyer's purchase is under way from its record until its grant is marked, or its record cleared. Nothing may
  // replace that record meanwhile: the buyer verifies and marks whichever record is current.
  void EndPurchaseUnderWay() {
    if (_underWay) std::exchange(_underWay, std::nullopt)->Complete();
  }

  // The buyer of a paid purchase grants it itself, however long that takes; another purchase waits for that as long as
  // it would for a write, and is refused after. Only a buyer that has given up leaves its payment to be settled here.
  Task<> WaitForPurchaseUnderWay() {
    if (!_underWay) co_return;
    const Task<> answered = _underWay->GetTask();
    co_await WhenAny({answered, Delay(FromSeconds(SETTLE_TIMEOUT_SECONDS), Session::Token())});
    if (!answered.IsDone()) throw Error("The last purchase is still under way");
  }

  // A paid purchase whose grant has not reached the server must not be replaced: it is granted now, if the state
  // lacks it, and the new purchase waits for the write that finishes it.
  Task<> SettlePaidPurchase() {
    if (!_underWay && (!_current || !_current->Verified)) co_return;
    std::exception_ptr failure;
    try {
      co_await WaitForPurchaseUnderWay();
      if (_restoring && !_restoring->IsDone()) co_await WasCancelled(*_restoring);
      if (!_current || !_current->Verified) co_return;
      const auto state = ProfileServiceUtility::GetModel<IStateModel>();
      if (state->LastStoredPurchaseId() != _current->PurchaseId())
        co_await Grant();
      else
        FollowWrites();
      const Task<> finished = _finished.GetTask();
      Session::Service::Get<INetworkService>()->FlushNetworkData();
      co_await WhenAny({finished, Delay(FromSeconds(SETTLE_TIMEOUT_SECONDS), Session::Token())});
      if (!finished.IsDone()) throw Error("The last purchase has not reached the server");
    } catch (const CancelledError&) {
      throw;
    } catch (const std::exception&) {
      failure = std::current_exception();
    }
    if (!failure) co_return;
    Log::Error("PurchaseRestoreService cannot settle the last purchase: " + MessageOf(failure));
    co_await GlobalErrorHandler::HandleCustomError(
        {"popup.purchase_incomplete.header", "popup.purchase_incomplete.text"},
        {"Purchase failed", _current ? _current->ToString() : std::string()}, ErrorHandlingLevel::Warning, true);
    std::rethrow_exception(failure);
  }

  // The current record and those that wait, in one save.
  void Save() {
    if (!_current) return;
    if (const auto text = _current->ToJsonText()) {
      Preferences::SetString(RECORD_PREFS_ID, *text);
      SaveWaiting();
      Log::Info("PurchaseRestoreService storing data: " + *text);
      return;
    }
    Log::Error("PurchaseRestoreService Record serialization error. '" + _current->PurchaseId() + "'");
    _current.reset();
  }

  void SaveWaiting() {
    Json waiting = Json::Array();
    for (const PurchaseRestoreRecord& record : _waiting)
      if (const auto text = record.ToJsonText()) waiting.Add(Json(*text));
    if (waiting.Size() == 0)
      Preferences::DeleteKey(WAITING_PREFS_ID);
    else
      Preferences::SetString(WAITING_PREFS_ID, waiting.ToText());
    Preferences::Save();
  }

  void OnScreenShown() {
    _screenShown = {};
    _ready = true;
    if (_current && _current->Verified) Report(StartRestore());
  }

  // One restore at a time: two could both grant before either has marked the purchase.
  Task<> StartRestore() {
    if (!_restoring || _restoring->IsDone()) _restoring = ProceedRestore();
    return *_restoring;
  }

  Task<> ProceedRestore() {
    Log::Info("PurchaseRestoreService ProceedRestore");
    co_await Session::Service::WaitRun<IProfileService>();
    // Until the offers are there, none is missing either.
    if (const auto offers = Session::Provider::TryGet<IOffersProvider>()) {
      co_await Session::Provider::Run<IOffersProvider>();
      if (!offers->IsReady()) {
        Log::Info("PurchaseRestoreService ProceedRestore - postpone because of offers provider");
        if (!_offersReady)
          _offersReady = Message::Offers::UpdatePanel::Subscribe(this, &PurchaseRestoreService::OnOffersUpdated);
        co_return;
      }
    }
    if (!_current) co_return;
    if (ProfileServiceUtility::GetModel<IStateModel>()->LastStoredPurchaseId() == _current->PurchaseId())
      co_await Finish();
    else
      co_await Grant();
  }

  void OnOffersUpdated() {
    const bool isTown = LocationUtility::GetCurrentLocationType() == LocationType::Town;
    Log::Info(std::string("PurchaseRestoreService Message.Offers.UpdatePanel received, isTown=") +
              (isTown ? "True" : "False"));
    _offersReady = {};
    if (isTown) Report(StartRestore());
  }

  Task<> Grant() {
    std::optional<HeldStateWrites> writes(std::in_place, "PurchaseRestoreService");
    const PurchaseRestoreRecord record = *_current;
    std::vector<ConsumableAmount> delivered;
    bool marked = false;

    if (record.OfferUid && !record.OfferUid->empty()) {
      Log::Info("PurchaseRestoreService AddOfferPurchaseResults");
      auto goods = co_await ConsumableUtility::ConvertConsumables(record.Consumables);
      delivered = goods;
      const auto offers = co_await Session::Provider::RunAndGet<IOffersProvider>();
      const auto offer = offers->Offers().find(*record.OfferUid);
      if (offer != offers->Offers().end()) {
        // Marked as its goods are owed, before their box, which may wait for the player.
        co_await offer->second->FinalizePurchase(
            std::move(goods), record.OfferSlotUid.value_or(""),
            [this, &writes, &marked, purchaseId = record.PurchaseId()](this auto) -> Task<> {
              co_await Mark(purchaseId);
              marked = true;
              writes.reset();
            });
        Log::Info("PurchaseRestoreService AddOfferPurchaseResults - Finished");
      } else {
        Log::Error("PurchaseRestoreService can't find offer for purchase restoration: '" + *record.OfferUid +
                   "' slot=" + record.OfferSlotUid.value_or(""));
        Log::Info("PurchaseRestoreService trying to give consumables only");
        co_await AddConsumablesCommand{.Consumables = std::move(goods)}.Execute();
      }
    } else if (record.HasConsumables()) {
      Log::Info("PurchaseRestoreService AddConsumables");
      delivered = co_await ConsumableUtility::ConvertConsumables(record.Consumables);
      co_await AddConsumablesCommand{.Consumables = delivered,
                                     .SourceActionName = record.SourceActionName.value_or(""),
                                     .SourceObjectName = record.SourceObjectName.value_or("")}
          .Execute();
      Log::Info("PurchaseRestoreService AddConsumables - Finished");
    } else if (record.BattlePassPremium) {
      if (!co_await GrantBattlePassPremium(record)) co_return;
    } else {
      Log::Error("PurchaseRestoreService Unknown restore type. " + record.ToString());
      co_return;
    }
    if (!marked) co_await Mark(record.PurchaseId());
    ShowDelivered(record, std::move(delivered));
  }

  // No buyer is there to show what the payment brought: the player learns of it with its goods.
  static void ShowDelivered(const PurchaseRestoreRecord& record, std::vector<ConsumableAmount> goods) {
    const auto store = Session::Service::TryGet<IStoreService>();
    const std::string titleKey = store && record.ProductId ? store->GetTitleKey(*record.ProductId) : std::string();
    LocalizationTag product("product", [titleKey, uid = record.ProductId.value_or("")] {
      return titleKey.empty() ? uid : LocalizationUtility::Localize(titleKey);
    });
    ShowDeliveredAtStartCommand{.Goods = std::move(goods),
                                .ReasonLocalizationKey = "reward.unreceived.purchase",
                                .ReasonTags = {std::move(product)}}
        .Execute()
        .Forget();
  }

  // The season's module may not have begun its season yet when the first screen shows; while a season is open the
  // grant waits for it. With none left the purchase can no longer be granted, and is marked so that it blocks no
  // later purchase. False when the grant waits.
  Task<bool> GrantBattlePassPremium(PurchaseRestoreRecord record) {
    if (!BattlePassLocation::ActiveSeason()) {
      const auto seasons = ProfileServiceUtility::GetModel<IBattlePassStateModel>();
      const bool open =
          seasons && std::ranges::any_of(seasons->Entries(), [](const auto& entry) {
            return BattlePassStateKeys::IsSeasonKey(entry.first) && BattlePassStateKeys::IsOpen(entry.second);
          });
      if (open) {
        Log::Info("PurchaseRestoreService ProceedRestore - postpone because of battle pass");
        if (!_battlePassReady)
          _battlePassReady =
              Message::BattlePass::StateUpdated::Subscribe(this, &PurchaseRestoreService::OnBattlePassUpdated);
        co_return false;
      }
      Log::Error("PurchaseRestoreService no open battle pass season for the premium of " + record.ToString());
      co_return true;
    }
    Log::Info("PurchaseRestoreService AddBattlePassPremium");
    const BattlePassOffer::Grant grant;
    co_await SetPremiumBattlePassCommand(true).Execute();
    // The sale that sold it, if one was running.
    if (const auto offers = Session::Provider::TryGet<IOffersProvider>())
      for (const auto& [uid, offer] : offers->Offers())
        if (offer && offer->State() == OfferState::Started &&
            offer->Subtype() == std::optional<std::string>("battle_pass")) {
          offer->Complete();
          break;
        }
    co_return true;
  }

  void OnBattlePassUpdated() {
    if (LocationUtility::GetCurrentLocationType() != LocationType::Town || !BattlePassLocation::ActiveSeason()) return;
    _battlePassReady = {};
    Report(StartRestore());
  }

  // The mark of the purchase granted; the record may have been replaced during the grant's waits, and another's
  // mark would pass that one off as granted.
  Task<> Mark(std::string purchaseId) {
    if (!IsCurrent(purchaseId)) {
      Log::Error("PurchaseRestoreService marks nothing: the record of " + purchaseId + " is gone");
      co_return;
    }
    Log::Info("PurchaseRestoreService WaitForFinish");
    FollowWrites();
    co_await UpdateModelCommand<IStateModel>([purchaseId](const Ref<IStateModel>& state) {
      state->SetLastStoredPurchaseId(purchaseId);
    }).Execute();
  }

  void FollowWrites() {
    if (!_writeComplete)
      _writeComplete = Message::State::WriteComplete::Subscribe(this, &PurchaseRestoreService::CheckFinished);
  }

  // The mark may have been written after the batch that this message reports was counted, so the sender is asked
  // as well whether anything waits.
  void CheckFinished(const Message::State::WriteComplete& message) {
    if (message.ActionsRemainsCount != 0 || !_current) return;
    Log::Info("PurchaseRestoreService CheckFinished");
    if (Session::Service::Get<INetworkService>()->HasPendingWrites()) return;
    if (ProfileServiceUtility::GetModel<IStateModel>()->LastStoredPurchaseId() != _current->PurchaseId()) return;
    _writeComplete = {};
    _offersReady = {};
    _battlePassReady = {};
    Report(Finish());
  }

  Task<> Finish() {
    Preferences::DeleteKey(RECORD_PREFS_ID);
    SaveWaiting();
    Log::Info("PurchaseRestoreService clearing stored data");
    _current.reset();
    Task<> unmarked = UpdateModelCommand<IStateModel>([](const Ref<IStateModel>& state) {
                        state->SetLastStoredPurchaseId(std::nullopt);
                      }).Execute();
    // Last: a purchase that waited for this one stores its own record inside these calls.
    const TaskSource<> finished = std::exchange(_finished, {});
    const auto underWay = std::exchange(_underWay, std::nullopt);
    finished.Complete();
    if (underWay) underWay->Complete();
    return unmarked;
  }

  static void Report(Task<> task) {
    [](this auto, Task<> work) -> Task<> {
      try {
        co_await work;
      } catch (const CancelledError&) {
      } catch (const std::exception& error) {
        Log::Error(std::string("PurchaseRestoreService ") + error.what());
      }
    }(std::move(task))
                                      .Forget();
  }

  std::optional<PurchaseRestoreRecord> _current;
  std::vector<PurchaseRestoreRecord> _waiting;
  std::set<std::string> _promoting;  // of those that wait, the ones claimed by a payment, until they are current
  TaskSource<> _finished;
  std::optional<Task<>> _restoring;
  std::optional<TaskSource<>> _underWay;
  bool _ready = false;
  CancellationToken _session;  // The token of the session that this journal serves; the session's own is renewed.
  Subscription _screenShown;
  Subscription _writeComplete;
  Subscription _offersReady;
  Subscription _battlePassReady;

  STORED(PurchaseRestoreService, BaseService);
};

REGISTER_STORED(PurchaseRestoreService);

}  // namespace Tidewell
