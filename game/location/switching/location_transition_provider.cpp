/*
 * Follows the transition messages to know the current and the previous location, and gathers the
 * uids of items received while the current one is not the town. On entering the town the gathered
 * uids are handed to the shop module, which updates its novelty marks, and the list starts afresh.
 */
#include "game/location/switching/location_transition_provider.h"

#include <utility>

#include "game/commerce/shop/catalogue/shop_items_module.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location_items/configs/location_item_config.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"

namespace Tidewell {
namespace {

constexpr std::string_view HomeUid = "town";

}  // namespace

REGISTER_STORED(LocationTransitionProvider);

Task<> LocationTransitionProvider::OnRun() {
  _subscriptions += Message::Location::Transition::Subscribe(
      this, [this](const auto& message) { OnTransition(message.LocationUid, message.TransitionType); });
  _subscriptions +=
      Message::LocationItem::Given::Subscribe(this, [this](const auto& message) { OnItemReceived(message.Uid); });
  _subscriptions += Message::LocationItem::Received::Subscribe(
      this, [this](const auto& message) { OnItemReceived(message.LocationItemConfig->Uid()); });
  _subscriptions += Message::LocationItem::Gives::Subscribe(this, [this](const auto& message) {
    for (const ConsumableInfo& entry : message.Items) OnItemReceived(entry.ItemConsumableConfig->Uid());
  });
  return {};
}

void LocationTransitionProvider::OnTransition(const std::string& uid, LocationStateTransition transition) {
  if (transition == LocationStateTransition::Exit) return;

  // Not every way into a location announces its load; then the entry itself counts.
  const bool isLoad = transition == LocationStateTransition::Load;
  // The flag is read and replaced in one step. A Load of B moves the current location to B and
  // sets the flag, so the following Enter changes nothing; an Enter with no Load before it moves
  // the location itself. Coming to the same uid again keeps the previous one.
  const bool wasAnnounced = std::exchange(_isLoadAnnounced, isLoad);
  if (uid != _currentUid && (isLoad || !wasAnnounced)) _previousUid = std::exchange(_currentUid, uid);
  if (transition == LocationStateTransition::Enter && uid == HomeUid && !_receivedItems.empty())
    LocationItemsUtility::Provider()->TryGetModule<IShopItemsModule>()->UpdateShopItemsNovelty(
        std::exchange(_receivedItems, {}));
}

void LocationTransitionProvider::OnItemReceived(const std::string& uid) {
  // The town becomes current at its Load, so what arrives between that and the Enter is not
  // gathered. Before the first transition the current uid is empty, and items are gathered.
  if (_currentUid != HomeUid) _receivedItems.push_back(uid);
}

}  // namespace Tidewell
