/*
 * Answers whether a sale has been recorded while the market popup is on screen. The check needs a
 * market provider and a current mark handler, then walks the marked popup targets until one has an
 * element rooted in a popup. That first match decides the answer from the provider's last sale,
 * and with no match the condition is unmet.
 */
#include "game/commerce/market/i_new_market_provider.h"
#include "game/commerce/market/market_popup.h"
#include "game/core/session/session.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/ui/framework/element/ui_element.h"
#include "game/ui/targets/mark_handler.h"
#include "game/ui/targets/mark_target.h"

namespace Tidewell {

// The market popup is open, and the player has sold something since the game started.
class MarketItemSelectedCondition final : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    _marketProvider = Session::Provider::TryGet<INewMarketProvider>();
    if (!_marketProvider) co_return CheckResult{};
    const auto marks = MarkHandler::Current();
    if (!marks) co_return CheckResult{};
    for (const auto& target : marks->TryGetAllByElementType<NewMarketPopup>()) {
      const auto element = target ? target->Element() : nullptr;
      if (element && element->RootType() == UiElementRootType::Popup)
        co_return CheckResult{.Result = _marketProvider->LastSaleItem() != nullptr};
    }
    co_return CheckResult{};
  }

  Ref<INewMarketProvider> _marketProvider;

  STORED(MarketItemSelectedCondition, BaseCondition);
};

REGISTER_STORED(MarketItemSelectedCondition);

}  // namespace Tidewell
