/*
 * Runs purchases as journaled transactions that go from pending to answered to purchased. Buy
 * records a pending one and starts Ask, which takes a scripted answer or shows the message box,
 * then marks it answered and, after a wait, confirms it. Confirming ends the task of Buy first and
 * raises Purchased second. The state lives in one engine module, and a change to a transaction
 * rewrites the journal from memory, so Open has to come before Finish, Restore, Unfinished and
 * ForceComplete, which do not load it themselves.
 */
#include "engine/mobile/purchase_store.h"

#include <algorithm>
#include <deque>
#include <map>

#include "base/async/task_source.h"
#include "base/bytes/files.h"
#include "base/diagnostics/console.h"
#include "base/json/json.h"
#include "base/text/format.h"
#include "base/text/guid.h"
#include "engine/device/platform.h"
#include "engine/loop/engine.h"
#include "engine/loop/time.h"
#include "engine/loop/waits.h"

namespace Tidewell {
namespace {

// "$1.99", or in German "1,99 $", as a phone's store writes dollars.
std::string PriceOf(const StoreProduct& product, const std::string& language) {
  // Every code but "de" gets the English form: 4.5 gives "$4.50", and in German "4,50 $".
  if (language != "de") return Format("${:.2f}", product.UsdPrice);
  std::string amount = Format("{:.2f}", product.UsdPrice);
  std::ranges::replace(amount, '.', ',');
  return amount + " $";
}

// The store's sheet speaks the language that its products' titles are written in.
MessageBox PurchaseQuestion(const StoreProduct& product, const std::string& language) {
  // Buy stands first in both languages, because Ask takes index 0 as the purchase and anything
  // else as a cancel.
  if (language == "de")
    return {.Title = product.Title,
            .Message = Format("{} für {} kaufen?", product.Title, PriceOf(product, language)),
            .Buttons = {"Kaufen", "Abbrechen"}};
  return {.Title = product.Title,
          .Message = Format("Buy {} for {}?", product.Title, PriceOf(product, language)),
          .Buttons = {"Buy", "Cancel"}};
}

// A transaction is pending until it is answered, answered until confirmed, and purchased until the game finishes it.
// Cancelled, failed and finished ones leave the journal.
struct Transaction {
  std::string Id;
  std::string StoreId;
  std::string Pack;
  // One of "pending", "answered" or "purchased"; the journal stores this very text, and Open
  // compares against it.
  std::string State;
  int64_t Time = 0;
};

class StoreState final : public EngineModule {
public:
  // Ends the tasks still waiting but leaves their transactions in the journal, where Open settles
  // them at the next start.
  void Stop() override {
    for (auto& [id, waiter] : _waiters) waiter.Cancel();
    _waiters.clear();
  }

  void Open() {
    // The flag is set before loading, so a second call, such as the one in Begin, cannot append
    // the journal's entries again.
    if (std::exchange(_isOpen, true)) return;
    Load();
    for (Transaction& transaction : _transactions) {
      // With the device clock at 900, a journal of A pending, B answered with time 0 and C
      // purchased with time 500 becomes B purchased at 900 and C purchased at 500; A is dropped.
      // Purchased is not raised here.
      if (transaction.State == "answered") transaction.State = "purchased";
      if (transaction.State == "purchased" && transaction.Time == 0) transaction.Time = Now();
    }
    std::erase_if(_transactions, [](const Transaction& transaction) { return transaction.State == "pending"; });
    Write();
  }

  // The task of a new transaction, which ends when the player and the store have answered.
  Task<StoreOutcome> Begin(const std::string& storeId, std::string pack) {
    // Opening comes first, since a later Open would drop the new transaction along with the
    // pending ones left from before.
    Open();
    const auto product = std::ranges::find(_products, storeId, &StoreProduct::StoreId);
    if (product == _products.end()) return FailedAtOnce("The store does not sell " + storeId);

    const Transaction transaction{.Id = NewGuidText(), .StoreId = storeId, .Pack = std::move(pack), .State = "pending"};
    Change(transaction);
    const TaskSource<StoreOutcome> outcome;
    // Registered before Ask starts, because a scripted Cancel or Fail reaches End without waiting
    // and would find no task to complete.
    _waiters.emplace(transaction.Id, outcome);
    Ask(transaction.Id, *product).Forget();
    return outcome.GetTask();
  }

  static Task<StoreOutcome> FailedAtOnce(std::string reason) { co_return StoreOutcome{.Reason = std::move(reason)}; }

  void Finish(const std::string& id) {
    std::erase_if(_transactions, [&](const Transaction& transaction) { return transaction.Id == id; });
    Write();
  }

  std::vector<StoreReceipt> Unfinished() const {
    std::vector<StoreReceipt> receipts;
    for (const Transaction& transaction : _transactions)
      if (transaction.State == "purchased") receipts.push_back(ReceiptOf(transaction));
    return receipts;
  }

  void Restore() {
    for (const StoreReceipt& receipt : Unfinished()) _purchased.InvokeReporting(receipt);
  }

  void ForceComplete() {
    // Walks a copy, because Confirm raises Purchased and a handler may finish or begin
    // transactions. Confirm looks each id up again, so one already gone is passed over.
    for (const Transaction& transaction : std::vector(_transactions))
      if (transaction.State == "answered" || transaction.State == "pending") Confirm(transaction.Id);
  }

  std::vector<StoreProduct> _products;
  std::string _language = "en";
  Event<StoreReceipt> _purchased;
  std::deque<std::pair<StoreAnswer, std::string>> _script;
  std::vector<Transaction> _transactions;

private:
  static int64_t Now() { return Time::DeviceNow().UnixSeconds(); }
  static StoreReceipt ReceiptOf(const Transaction& transaction) {
    return {.TransactionId = transaction.Id,
            .StoreId = transaction.StoreId,
            .Pack = transaction.Pack,
            .Time = transaction.Time};
  }
  static std::string JournalPath() { return Engine::Current().Options().DataFolder + "/store_journal.json"; }

  void Confirm(const std::string& id) {
    const auto found = Find(id);
    // When ForceComplete comes during the wait in Ask, Ask's own later call ends here, and the
    // payment is not delivered twice.
    if (found == _transactions.end() || found->State == "purchased") return;
    found->State = "purchased";
    found->Time = Now();
    // The receipt is taken now, since ending the task may run code that changes _transactions and
    // leaves `found` dangling.
    const StoreReceipt receipt = ReceiptOf(*found);
    Write();
    End(id, {.Result = StoreOutcome::Kind::Purchased, .Receipt = receipt});
    _purchased.InvokeReporting(receipt);
  }

  // A cancelled or failed transaction leaves the journal; a purchased one stays until it is finished.
  void End(const std::string& id, StoreOutcome outcome) {
    if (outcome.Result != StoreOutcome::Kind::Purchased) {
      // A late answer on the sheet of a transaction that the store has confirmed already changes nothing.
      if (const auto found = Find(id); found != _transactions.end() && found->State == "purchased") return;
      Finish(id);
    }
    const auto waiter = _waiters.find(id);
    if (waiter == _waiters.end()) return;
    const TaskSource<StoreOutcome> source = waiter->second;
    // Erased before completing, so that code resumed by the outcome finds this transaction already
    // ended.
    _waiters.erase(waiter);
    source.Complete(std::move(outcome));
  }

  void SetState(const std::string& id, const std::string& state) {
    if (const auto found = Find(id); found != _transactions.end()) found->State = state;
    Write();
  }

  std::optional<std::pair<StoreAnswer, std::string>> TakeScriptedAnswer() {
    if (_script.empty()) return std::nullopt;
    auto answer = _script.front();
    _script.pop_front();
    return answer;
  }

private:
  static Task<> Ask(std::string id, StoreProduct product);

  std::vector<Transaction>::iterator Find(const std::string& id) {
    return std::ranges::find(_transactions, id, &Transaction::Id);
  }

  void Change(Transaction transaction) {
    _transactions.push_back(std::move(transaction));
    Write();
  }

  void Load() {
    const std::string path = JournalPath();
    const auto text = ReadFile(path);
    if (!text) return;
    const auto json = Json::TryParse(*text);
    try {
      if (!json || !json->IsObject()) throw FormatError("not a journal");
      for (const Json& entry : (*json)["transactions"].Items())
        _transactions.push_back({.Id = entry["id"].As<std::string>(),
                                 .StoreId = entry["storeId"].As<std::string>(),
                                 .Pack = entry.Get<std::string>("pack", ""),
                                 .State = entry["state"].As<std::string>(),
                                 .Time = entry.Get<int64_t>("time")});
    } catch (const std::exception& error) {
      Console::Error("The store's journal is damaged and is kept as " + path + ".damaged: " + error.what());
      WriteFileAtomically(path + ".damaged", *text);
      // Entries read before the bad one are dropped too: the journal counts as a whole or not at
      // all. Open then writes an empty one in its place, which is why the text is put aside first.
      _transactions.clear();
    }
  }

  // Whole and at once, before the change it records takes effect.
  void Write() const {
    Json transactions = Json::Array();
    for (const Transaction& transaction : _transactions)
      transactions.Add(Json::Object({{"id", transaction.Id},
                                     {"storeId", transaction.StoreId},
                                     {"pack", transaction.Pack},
                                     {"state", transaction.State},
                                     {"time", transaction.Time}}));
    WriteFileAtomically(JournalPath(), Json::Object({{"transactions", std::move(transactions)}}).ToIndentedText());
  }

  std::map<std::string, TaskSource<StoreOutcome>> _waiters;
  bool _isOpen = false;
};

StoreState& State() { return Engine::Module<StoreState>(); }

// Takes both arguments by value, as the coroutine outlives the call in Begin and SetProducts may
// replace the list during its waits.
Task<> StoreState::Ask(std::string id, StoreProduct product) {
  std::pair<StoreAnswer, std::string> answer{StoreAnswer::Cancel, {}};
  if (const auto scripted = State().TakeScriptedAnswer()) {
    answer = *scripted;
  } else {
    // The sheet holds the whole screen while it is up: the game's popups finish their fades before it comes, so
    // that none stands frozen half-seen behind it.
    co_await Delay(FromSeconds(PurchaseStore::SHEET_DELAY_SECONDS));
    const std::optional<size_t> button =
        Platform::Desktop()->ShowMessageBox(PurchaseQuestion(product, State()._language));
    // An empty result or another button leaves the Cancel set at the start.
    if (button == 0u) answer.first = StoreAnswer::Buy;
  }

  if (answer.first == StoreAnswer::Cancel) co_return State().End(id, {.Result = StoreOutcome::Kind::Cancelled});
  if (answer.first == StoreAnswer::Fail) co_return State().End(id, {.Reason = answer.second});
  // ForceComplete can confirm the transaction while the sheet's delay runs, and the game may even
  // have finished it; a Buy must not put it back to answered.
  if (const auto& all = State()._transactions;
      std::ranges::none_of(all, [&](const Transaction& entry) { return entry.Id == id && entry.State == "pending"; }))
    co_return;
  // Journaled before the wait, so that a stop during these seconds leaves it answered, which Open
  // turns into purchased.
  State().SetState(id, "answered");
  // Hold leaves the task of Buy open until ForceComplete or Stop, or leaves the payment to the
  // next start.
  if (answer.first == StoreAnswer::Hold) co_return;
  co_await Delay(FromSeconds(PurchaseStore::CONFIRMATION_SECONDS));
  State().Confirm(id);
}

}  // namespace

void PurchaseStore::Open() { State().Open(); }
void PurchaseStore::SetProducts(std::vector<StoreProduct> products, std::string language) {
  State()._products = std::move(products);
  State()._language = std::move(language);
}

std::optional<std::string> PurchaseStore::PriceText(const std::string& storeId) {
  const auto& products = State()._products;
  const auto found = std::ranges::find(products, storeId, &StoreProduct::StoreId);
  if (found == products.end()) return std::nullopt;
  return PriceOf(*found, State()._language);
}

Task<StoreOutcome> PurchaseStore::Buy(std::string storeId, std::string pack) {
  // Begin is no coroutine, so its reference to the local storeId is needed only until it returns.
  return State().Begin(storeId, std::move(pack));
}
Event<StoreReceipt>& PurchaseStore::Purchased() { return State()._purchased; }
std::vector<StoreReceipt> PurchaseStore::Unfinished() { return State().Unfinished(); }
void PurchaseStore::Finish(const std::string& transactionId) { State().Finish(transactionId); }
void PurchaseStore::Restore() { State().Restore(); }
void PurchaseStore::ForceComplete() { State().ForceComplete(); }

// Answers queue up, and a purchase takes one from the front instead of showing the sheet; the
// reason is used for Fail alone.
void PurchaseStore::ScriptNextAnswer(StoreAnswer answer, std::string reason) {
  State()._script.emplace_back(answer, std::move(reason));
}

size_t PurchaseStore::ScriptedAnswers() { return State()._script.size(); }

std::vector<std::pair<std::string, std::string>> PurchaseStore::JournalEntries() {
  // Opens first, so the entries are already settled: pending ones left by an earlier run do not
  // show.
  State().Open();
  std::vector<std::pair<std::string, std::string>> entries;
  for (const auto& transaction : State()._transactions) entries.emplace_back(transaction.Id, transaction.State);
  return entries;
}

}  // namespace Tidewell
