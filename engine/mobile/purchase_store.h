#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/events/event.h"

namespace Tidewell {

// A product that the store sells, as the game has described it. The store writes its price as the language of the
// description does.
struct StoreProduct {
  std::string StoreId;
  std::string Title;
  double UsdPrice = 0;
};

// The store's proof of a payment.
struct StoreReceipt {
  std::string TransactionId;
  std::string StoreId;
  // What the game sold under the product, as Buy was told; empty where the store kept none.
  std::string Pack;
  int64_t Time = 0;  // Unix seconds of the device.
};

struct StoreOutcome {
  enum class Kind { Purchased, Cancelled, Failed };

  Kind Result = Kind::Failed;
  StoreReceipt Receipt;
  std::string Reason;
};

// How a journey or a test answers the store's next sheet in place of the player.
enum class StoreAnswer { Buy, Cancel, Fail, Hold };

// Stands in for a phone's purchase store. A purchase asks the player on the store's sheet (the desktop's message
// box), and is confirmed a few seconds of game time after Buy. Every change is written to a journal in the data
// folder before it takes effect, so that a purchase cut off at any moment is settled at the next start: one that was
// paid is delivered again until the game finishes it, one that had its Buy is confirmed, one never answered is
// cancelled.
struct PurchaseStore {
  static constexpr double CONFIRMATION_SECONDS = 3;
  static constexpr double SHEET_DELAY_SECONDS = 0.4;

  // Reads the journal, once a process. The purchases it settles are among Unfinished.
  static void Open();
  // The products' titles are written in the language of that code ("en", "de"), and the store's sheet and its prices
  // speak it too, so that one question never mixes two languages.
  static void SetProducts(std::vector<StoreProduct> products, std::string language);
  static std::optional<std::string> PriceText(const std::string& storeId);

  // Ends as the transaction does; it is not cut off by a reload of the game. The pack comes back in its receipts.
  static Task<StoreOutcome> Buy(std::string storeId, std::string pack = {});
  // Raised for every confirmed payment, after Buy has ended, and for every one delivered again.
  static Event<StoreReceipt>& Purchased();
  static std::vector<StoreReceipt> Unfinished();
  static void Finish(const std::string& transactionId);
  // Delivers every unfinished payment again.
  static void Restore();
  // Confirms at once whatever waits for its confirmation.
  static void ForceComplete();

  static void ScriptNextAnswer(StoreAnswer answer, std::string reason = {});
  // How many scripted answers wait for a sheet.
  static size_t ScriptedAnswers();
  // The transactions in the journal, for tests: id and state.
  static std::vector<std::pair<std::string, std::string>> JournalEntries();
};

}  // namespace Tidewell
