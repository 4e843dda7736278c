/*
 * Applies one purchase to the player's state inside a single model update, so the history, the
 * price figures, the count and the date change together.
 */
#include "game/commerce/store/purchase_statistics.h"

#include <algorithm>

#include "game/core/time/i_time_service.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/state/state_model.h"

namespace Tidewell {

Task<> RecordPurchaseStatisticsCommand::Execute(this RecordPurchaseStatisticsCommand self) {
  co_await UpdateModelCommand<IStateModel>([self](const Ref<IStateModel>& state) {
    const auto now = static_cast<uint32_t>(ITimeService::Now().UnixSeconds());
    // The list is copied, extended and set back as a whole, so the change goes through the setter.
    std::vector<RealCurrencyConsumption> consumptions = *state->RealCurrencyConsumptions();
    consumptions.push_back({.Count = self.Amount, .Date = now, .RealProductId = self.ProductUid});
    state->SetRealCurrencyConsumptions(consumptions);
    state->SetLastPurchasePrice(self.Amount);
    state->SetAcquisitionTotalCost(state->AcquisitionTotalCost() + self.Amount);
    // After a highest price of 9, an amount of 5 leaves 9 here, while the last price becomes 5.
    state->SetMaxPurchasePrice(std::max(state->MaxPurchasePrice(), self.Amount));
    state->SetPurchaseCount(state->PurchaseCount() + 1);
    state->SetLastPurchaseDate(now);
    state->AddPurchase(self.PaymentId, self.ProductUid);
  }).Execute();
}

}  // namespace Tidewell
