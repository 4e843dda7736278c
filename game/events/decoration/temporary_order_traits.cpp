/*
 * Ties the decoration event's tokens to the event itself: both traits ask IsDecorationEventRunning
 * on every call and keep no record of an earlier answer. TemporaryItemsTrait writes the token
 * entry onto an order it is given, or takes it off, while TemporaryChainRewardTrait builds a new
 * attachment on request, or returns null when no decoration location is listed.
 */
#include "game/events/decoration/temporary_order_traits.h"

#include <algorithm>

#include "game/core/session/session.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/events/decoration/decoration_event_balance.h"
#include "game/events/locations/i_event_locations_provider.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/location/modules/i_location_module.h"
#include "game/orders/model/i_order.h"

namespace Tidewell {

bool IsDecorationEventRunning() {
  const auto provider = Session::Provider::TryGet<IEventLocationsProvider>();
  if (!provider) return false;
  return std::ranges::any_of(provider->Locations(), [](const Ref<ILocationModule>& module) {
    return module && module->Data() && module->Data()->LocationType == LocationType::DecorationLocation;
  });
}

namespace {

// One token for every `multiplier` coins or part of them; with no multiplier, one for any reward at all.
int TokensFor(int coinsReward, int multiplier) {
  if (coinsReward <= 0) return 0;
  if (multiplier <= 0) return 1;
  // Rounds up without adding to coinsReward first, so a large reward cannot overflow: with a
  // multiplier of 10, 20 coins give 2 tokens and 21 give 2 + 1 = 3.
  return coinsReward / multiplier + (coinsReward % multiplier > 0 ? 1 : 0);
}

}  // namespace

void TemporaryItemsTrait::ImplementTraitToOrder(const Ref<IOrder>& order, int coinsReward) {
  if (!order || !_config) return;
  // An order that got tokens while the event ran loses them at the first call after its end.
  if (!IsDecorationEventRunning()) {
    order->RemoveGiveItem(*_config);
    return;
  }
  // Without a balance config the multiplier is 0, which TokensFor turns into a single token for
  // any paid order.
  const int multiplier = _balanceConfig ? _balanceConfig->GetMultiplierForLevel(CurrentUserLevel()) : 0;
  order->SetGiveItem(
      {.ItemConsumableConfig = _config, .Count = TokensFor(coinsReward, multiplier), .IgnoreSerialization = true});
}

Ref<IItemConsumableAttachment> TemporaryChainRewardTrait::TryGetTemporaryReward() const {
  if (!_itemConfig || !IsDecorationEventRunning()) return nullptr;
  return New<ItemConsumableAttachment>(_itemConfig, _chainRewardCount);
}

REGISTER_STORED(TemporaryItemsTrait);
std::vector<std::string> TemporaryChainRewardTrait::Validate() const {
  if (!_itemConfig) return {"_itemConfig: the reward needs its good"};
  return {};
}

REGISTER_CHECKED_STORED(TemporaryChainRewardTrait);

}  // namespace Tidewell
