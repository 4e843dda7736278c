#include "game/battle_pass/commands/battle_pass_premium_commands.h"

#include "base/async/busy_flag.h"
#include "base/async/scope_guard.h"
#include "base/diagnostics/errors.h"
#include "game/battle_pass/battle_pass_messages.h"
#include "game/battle_pass/map/battle_pass_location_loading.h"
#include "game/battle_pass/map/i_battle_pass_location_module.h"
#include "game/battle_pass/server/battle_pass_offer.h"
#include "game/battle_pass/ui/battle_pass_offer_ui.h"
#include "game/commerce/bank/commands/bank_commands.h"
#include "game/commerce/offers/i_offer.h"
#include "game/commerce/store/i_purchase_restore_service.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/network/network_service.h"
#include "game/profile/state/state_write_blocker.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/popups/alerts/alert_popup.h"
#include "game/ui/popups/loading/waiting_popups.h"

namespace Tidewell {

Task<> SetPremiumBattlePassCommand::Execute(this SetPremiumBattlePassCommand self) {
  const auto season = BattlePassLocation::ActiveSeason();
  if (!season) throw NotFoundError("No battle pass season runs to set its premium track");
  co_await season->SetPremium(self._enable);
}

Task<bool> BuyPremiumBattlePassCommand::TryPurchasePremium(this BuyPremiumBattlePassCommand self) {
  Message::BattlePass::Premium::TriedPurchase::Publish(self._battlePass, self._sourceType);
  try {
    co_await BuyProductCommand{.ProductUid = self._realProductId, .PurchaseSource = self._battlePass}.Execute();
  } catch (...) {
    Message::BattlePass::Premium::CanceledPurchase::Publish(self._battlePass, self._sourceType);
    co_return false;
  }
  Message::BattlePass::Premium::Bought::Publish(self._battlePass, self._sourceType);
  co_return true;
}

// Closing the popup brings a player who bought in the town to the map.
void BuyPremiumBattlePassCommand::TryShowPremiumEffect() {
  auto model = New<BattlePassPremiumBoughtPopupModel>();
  model->OnHide = BattlePassLocation::OpenMapFromOwnTown;
  ShowElementCommand(model, true).Execute().Forget();
}

bool BuyPremiumBattlePassCommand::TryCompleteOffer() const {
  if (!_offer) return false;
  _offer->Complete();
  return true;
}

namespace {

// One premium purchase at a time: a second press of Buy while the store works, or once the track is held, buys
// nothing.
BusyFlag& PremiumPurchase() {
  static BusyFlag flag;
  return flag;
}

}  // namespace

Task<bool> BuyPremiumBattlePassCommand::Execute(this BuyPremiumBattlePassCommand self) {
  // The store's sheet of the purchase under way is up already.
  const auto buying = PremiumPurchase().TryHold();
  if (!buying) co_return false;
  if (BattlePassOffer::IsPassHeld()) {
    // The price was tapped on a sheet that stayed open while the pass came: the player learns why nothing is sold.
    Log::Info("BuyPremiumBattlePassCommand the season pass is held already: " + self._realProductId);
    BattlePassOffer::EndSalesOfAHeldPass();
    ShowAlertPopupCommand{HELD_HEADER_KEY, HELD_TEXT_KEY, "button.ok"}.Execute().Forget();
    co_return false;
  }
  const auto journal = Session::Service::Get<IPurchaseRestoreService>();
  // The record first settles an earlier paid purchase; when that fails, nothing is bought, and the journal has told
  // the player why.
  std::string purchaseId;
  try {
    purchaseId = co_await journal->CreateBattlePassPremiumRecord(self._realProductId,
                                                                 self._battlePass ? self._battlePass->SourceUid() : "");
  } catch (const CancelledError&) {
    throw;
  } catch (const std::exception&) {
    co_return false;
  }
  co_await ShowElementCommand(New<EmptyPopupModel>(), true).Execute();

  if (!co_await self.TryPurchasePremium()) {
    journal->Clear(purchaseId);
    co_await HideAllPopupsCommand{}.Execute();
    co_return false;
  }

  journal->SetVerified(purchaseId);
  bool granted = false;
  {
    // Premium, the completed offer and the journal's mark reach the server in one batch.
    const auto held = New<StateWriteBlocker>("BuyPremiumBattlePassCommand");
    const ScopeGuard release([held, journal, purchaseId, &granted] {
      held->Dispose();
      if (!granted) journal->GiveUp(purchaseId);
    });
    co_await HideAllPopupsCommand{}.Execute();
    {
      const BattlePassOffer::Grant grant;
      co_await SetPremiumBattlePassCommand(true).Execute();
      self.TryCompleteOffer();
    }
    co_await journal->WriteToState(purchaseId);
    Session::Service::Get<INetworkService>()->FlushNetworkData();
    granted = true;
    TryShowPremiumEffect();
  }
  co_return true;
}

}  // namespace Tidewell
