#include "base/text/format.h"
#include "engine/mobile/purchase_store.h"
#include "tools/journey/journey.h"
#include "tools/journey/journey_step.h"
#include "tools/journey/player.h"

// The player's answers on the store's next sheet, and what the store's journal holds.
namespace Tidewell {

JOURNEY_STEP(StoreBuys, "store buys") { PurchaseStore::ScriptNextAnswer(StoreAnswer::Buy); }
JOURNEY_STEP(StoreCancels, "store cancels") { PurchaseStore::ScriptNextAnswer(StoreAnswer::Cancel); }
JOURNEY_STEP(StoreFails, "store fails") { PurchaseStore::ScriptNextAnswer(StoreAnswer::Fail, words.Text()); }
// Buy is answered, and the store never confirms it in this run.
JOURNEY_STEP(StoreHolds, "store holds") { PurchaseStore::ScriptNextAnswer(StoreAnswer::Hold); }

// How many transactions the store holds unfinished: paid, or answered and waiting for the store.
JOURNEY_STEP(ExpectStoreUnfinished, "expect store unfinished") {
  const auto expected = static_cast<size_t>(words.Number());
  const auto count = [] { return PurchaseStore::JournalEntries().size(); };
  Player::WaitUntil([&] { return count() == expected; },
                    [&] { return Format("the store holds {} unfinished transactions", count()); });
}

}  // namespace Tidewell
