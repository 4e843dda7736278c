/*
 * Asks the store service for one product and shows an alert when the purchase fails. Cancellation
 * is logged without an alert, and both outcomes are rethrown, so a caller that gets a normal
 * return knows the purchase went through.
 */
#include "game/commerce/bank/commands/bank_commands.h"
#include "game/commerce/store/i_store_service.h"
#include "game/commerce/store/purchase_source.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/network/errors/global_error_handler.h"

namespace Tidewell {

Task<> BuyProductCommand::Execute(this BuyProductCommand self) {
  std::exception_ptr failure;
  try {
    co_await Session::Service::Get<IStoreService>()->Purchase(self.ProductUid, self.PurchaseSource);
  } catch (const CancelledError&) {
    Log::Warning("BuyProductCommand Purchase cancelled: " + self.ProductUid);
    throw;
  } catch (...) {
    // Kept for later because C++ forbids co_await inside a catch handler, and the alert has to be
    // awaited before the rethrow.
    failure = std::current_exception();
  }
  if (!failure) co_return;
  co_await GlobalErrorHandler::HandleCustomError({ALERT_HEADER_KEY, ALERT_TEXT_KEY},
                                                 {"Purchase failed", self.ProductUid + "\n" + MessageOf(failure)},
                                                 ErrorHandlingLevel::Warning, true);
  std::rethrow_exception(failure);
}

}  // namespace Tidewell
