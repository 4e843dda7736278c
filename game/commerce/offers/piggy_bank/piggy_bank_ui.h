#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "base/async/cancellation.h"
#include "game/commerce/offers/piggy_bank/piggy_bank_offer.h"
#include "game/commerce/offers/screen/offer_screen_items.h"

namespace Tidewell {

class SceneObject;

// An object shown for one fill of the piggy bank.
struct PiggyBankStateObjectContainer {
  // Each object is active exactly when its state is the given one and the condition, if any, holds.
  static void SetState(const std::vector<PiggyBankStateObjectContainer>& containers, PiggyBankState state,
                       std::optional<bool> condition = std::nullopt);

  PiggyBankState _state = PiggyBankState::NotStarted;
  Ref<SceneObject> _stateObject;

  STORED_RECORD(_state, _stateObject);
};

// The piggy bank's icon: its picture by fill, and a note for a few seconds whenever it is full.
class PiggyBankOfferScreenItem final : public OfferScreenItem {
public:
  void Set(Ref<IOffer> offer, std::function<void()> onClick) override;
  void Dispose() override;

private:
  void UpdateState();
  Task<> SetTooltip(float lifetime);

  Ref<SceneObject> _fullTooltip;
  std::vector<PiggyBankStateObjectContainer> _icons;
  Ref<Object> _anchor;
  float _tooltipLifetime = 4;

  Ref<PiggyBankOffer> _piggyBankOffer;
  std::optional<CancellationSource> _cancellationToken;
  Subscription _gotReward;

  STORED(PiggyBankOfferScreenItem, OfferScreenItem, _fullTooltip, _icons, _anchor, _tooltipLifetime);
};

}  // namespace Tidewell
