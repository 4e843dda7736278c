/*
 * Keeps the claims of lit dynamite on the player's stock. Owners are held weakly, so a claim stops
 * counting once its owner is gone, and the next Settle sweeps it out.
 */
#include "game/expeditions/items/lit_dynamite_ledger.h"

namespace Tidewell {

void LitDynamiteLedger::Owe(const Ref<Object>& owner, std::string uid, int count) {
  if (!owner || uid.empty() || count <= 0) return;
  // Settling first leaves one debt per owner: a repeated call replaces the earlier amount.
  Settle(owner.Get());
  Engine::Module<LitDynamiteLedger>()._debts.push_back({owner, std::move(uid), count});
}

void LitDynamiteLedger::Settle(const Object* owner) {
  auto& debts = Engine::Module<LitDynamiteLedger>()._debts;
  std::erase_if(debts, [owner](const Debt& debt) {
    const Ref<Object> alive = debt.Owner.Lock();
    return !alive || alive.Get() == owner;
  });
}

int LitDynamiteLedger::Owed(const std::string& uid) {
  int owed = 0;
  for (const Debt& debt : Engine::Module<LitDynamiteLedger>()._debts)
    if (debt.Uid == uid && debt.Owner.Lock()) owed += debt.Count;
  return owed;
}

}  // namespace Tidewell
