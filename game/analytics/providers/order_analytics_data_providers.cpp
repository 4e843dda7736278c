/*
 * Turns messages about fulfilled orders, opened chests, the daily boat's cups and beach customers
 * into analytics events. Each class hands over its subscriptions in GetMessagesForRegistering; a
 * handler fills a fresh AnalyticsParameters, subtype first, and moves it into SendEvent. The
 * classes share no state, and their keys and subtype names are member strings with defaults. A
 * customer, order index, consumable or finished flag that the message lacks is left out of the
 * event, while missing coins or experience go out as 0.
 */
#include "base/text/format.h"
#include "game/analytics/data/base_analytics_data_provider.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/cups/daily_boat_messages.h"
#include "game/economy/consumables/configs/item_config.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/orders/beach/beach_event_type.h"
#include "game/orders/beach/beach_order_controller.h"
#include "game/orders/boat/boat_orders_controller.h"
#include "game/orders/items_with_orders/location_item_orders_controller.h"
#include "game/orders/orders_messages.h"
#include "game/orders/paddler/paddler_order_controller.h"
#include "game/orders/tunnel/tunnel_orders_controller.h"

namespace Tidewell {
namespace {

// Matches by uid, so a different config object with the same uid still counts. The first match
// ends the search: for the entries coin 5, experience 2, coin 3, asking for coins gives 5, not 8.
// A null config, an empty list or no match gives 0, and entries without a config are passed over.
int CountOf(const std::vector<ConsumableInfo>& infos, const Ref<ItemConsumableConfig>& config) {
  if (!config) return 0;
  for (const ConsumableInfo& info : infos)
    if (info.ItemConsumableConfig && info.ItemConsumableConfig->Uid() == config->Uid()) return info.Count;
  return 0;
}

}  // namespace

// What a fulfilled order paid, by the kind of its giver.
class CompleteOrderAnalyticsDataProvider final : public KwlAnalyticsDataProvider {
  std::vector<Subscription> GetMessagesForRegistering() override {
    std::vector<Subscription> subscriptions;
    subscriptions.push_back(
        On<Message::Orders::RewardReceived>([this](const auto& message) { OnMessage(message.CompletionData); }));
    return subscriptions;
  }

  // Both amounts are picked from one reward list, so an order that paid 10 coins and no experience
  // reports order_coins 10 and order_xp 0. Other consumables in the list go unreported.
  void OnMessage(const CompleteOrderContainer& completion) {
    const int experience = CountOf(completion.ConsumableInfos, Global::Config::Consumable::GetExperienceConfig());
    const int coins = CountOf(completion.ConsumableInfos, Global::Config::Consumable::GetCoinConfig());
    AnalyticsParameters parameters;
    parameters.Add(SUBTYPE_KEY, GetSubtype(completion.ControllerData));
    parameters.Add(_orderXpKey, static_cast<int32_t>(experience));
    parameters.Add(_orderCoinsKey, static_cast<int32_t>(coins));
    if (!completion.Customer.empty()) parameters.Add(_customerKey, completion.Customer);
    // Asks whether an index is present, not whether it is nonzero, so an order at index 0 is still
    // sent with order_index 0.
    if (completion.OrderIndex) parameters.Add(_orderIndexKey, static_cast<int32_t>(*completion.OrderIndex));
    SendEvent(std::move(parameters));
  }

  // The runtime type of the controller data tells the giver, and the first cast that succeeds
  // decides. A new kind of order needs its own line here, or it ends in the error below.
  std::string GetSubtype(const Ref<BaseOrderControllerData>& data) const {
    if (As<BeachOrderControllerData>(data)) return _beachSubtype;
    if (As<TunnelOrdersControllerData>(data)) return _tunnelSubtype;
    if (As<BoatOrdersControllerData>(data)) return _boatSubtype;
    if (As<PaddlerOrderControllerData>(data)) return _paddlerSubtype;
    if (As<LocationItemOrdersControllerData>(data)) return _floreciaBoatSubtype;
    // Data that matched no cast may be null, so its type name is read only after a check. The
    // empty result does not stop OnMessage, which sends the event with an empty subtype.
    Log::Error(Format("No such order controller data: {}", data ? data->TypeName() : std::string("null")));
    return {};
  }

  std::string _boatSubtype = "boat";
  std::string _paddlerSubtype = "paddler";
  std::string _tunnelSubtype = "tunnel";
  std::string _beachSubtype = "beach";
  std::string _floreciaBoatSubtype = "location_florencia_boat";
  std::string _orderXpKey = "order_xp";
  std::string _orderCoinsKey = "order_coins";
  std::string _customerKey = "customer";
  std::string _orderIndexKey = "order_index";

  STORED(CompleteOrderAnalyticsDataProvider, KwlAnalyticsDataProvider, _boatSubtype, _paddlerSubtype, _tunnelSubtype,
         _beachSubtype, _floreciaBoatSubtype, _orderXpKey, _orderCoinsKey, _customerKey, _orderIndexKey);
};

// A chest opened on the map, and the coins it gave.
class OpenChestAnalyticsDataProvider final : public KwlAnalyticsDataProvider {
  Task<> OnRun() override {
    // Set before the base run is awaited, so nothing the base starts can find it still unset.
    _coinConfig = Global::Config::Consumable::GetCoinConfig();
    co_await KwlAnalyticsDataProvider::OnRun();
  }

  void OnRelease() override {
    KwlAnalyticsDataProvider::OnRelease();
    // Dropped after the base has released. A chest message handled later than this would stop at
    // the handler's null check and send nothing.
    _coinConfig = nullptr;
  }

  std::vector<Subscription> GetMessagesForRegistering() override {
    std::vector<Subscription> subscriptions;
    subscriptions.push_back(On<Message::Other::ChestOpened>([this](const auto& message) {
      if (!_coinConfig) return Log::Error("OpenChestAnalyticsDataProvider: coin config is empty!");
      int coins = 0;
      // With the attachments apples 4, coins 50, coins 20 the event says event_coins 50, since the
      // search stops at the first coins. A chest without coins is still reported, with 0.
      for (const Ref<IItemConsumableAttachment>& attachment : message.Attachments) {
        const auto config = attachment ? attachment->GetItemConsumableConfig() : nullptr;
        if (config && config->Uid() == _coinConfig->Uid()) {
          coins = attachment->Count();
          break;
        }
      }
      AnalyticsParameters parameters;
      // The subtype here is the chest's id taken from the message, not one of a fixed set of
      // names.
      parameters.Add(SUBTYPE_KEY, message.ChestId);
      parameters.Add(_eventCoinsKey, static_cast<int32_t>(coins));
      SendEvent(std::move(parameters));
    }));
    return subscriptions;
  }

  std::string _eventCoinsKey = "event_coins";
  // Held from OnRun to OnRelease and absent from the STORED list below; each run fetches it again.
  Ref<ItemConsumableConfig> _coinConfig;

  STORED(OpenChestAnalyticsDataProvider, KwlAnalyticsDataProvider, _eventCoinsKey);
};

// The daily boat's cups: a shuffle opened, and what was won.
class DailyGiftAnalyticsDataProvider final : public KwlAnalyticsDataProvider {
  std::vector<Subscription> GetMessagesForRegistering() override {
    std::vector<Subscription> subscriptions;
    // The reward message makes the open_cup event; the shuffle event comes from CupOpened below.
    subscriptions.push_back(On<Message::DailyBoat::RewardReceived>([this](const auto& message) {
      AnalyticsParameters parameters;
      parameters.Add(SUBTYPE_KEY, _openCupSubtype);
      if (message.ReceivedConsumable && !message.ReceivedConsumable->Uid().empty())
        parameters.Add(_consumableKey, message.ReceivedConsumable->Uid());
      SendEvent(std::move(parameters));
    }));
    subscriptions.push_back(On<Message::DailyBoat::CupOpened>([this](const auto& message) {
      AnalyticsParameters parameters;
      parameters.Add(SUBTYPE_KEY, _shuffleSubtype);
      parameters.Add(_numberKey, message.ShufflesCount);
      SendEvent(std::move(parameters));
    }));
    return subscriptions;
  }

  std::string _shuffleSubtype = "shuffle";
  std::string _openCupSubtype = "open_cup";
  std::string _consumableKey = "consumable";
  std::string _numberKey = "number";

  STORED(DailyGiftAnalyticsDataProvider, KwlAnalyticsDataProvider, _shuffleSubtype, _openCupSubtype, _consumableKey,
         _numberKey);
};

// The beach's customers: arriving, dropping their reward, and leaving.
class BeachAnalyticsDataProvider final : public KwlAnalyticsDataProvider {
  std::vector<Subscription> GetMessagesForRegistering() override {
    std::vector<Subscription> subscriptions;
    subscriptions.push_back(On<Message::Other::BeachEvent>([this](const auto& message) {
      AnalyticsParameters parameters;
      parameters.Add(SUBTYPE_KEY, GetSubtype(message.Type));
      if (!message.CustomerId.empty()) parameters.Add(_customerIdKey, message.CustomerId);
      // Tests presence first, then sends the value: a flag of false is reported as false, and only
      // an absent one leaves the key out.
      if (message.Finished) parameters.Add(_finishedKey, *message.Finished);
      SendEvent(std::move(parameters));
    }));
    return subscriptions;
  }

  std::string GetSubtype(BeachEventType type) const {
    switch (type) {
      case BeachEventType::Arrival:
        return _arrivalSubtype;
      case BeachEventType::Away:
        return _awaySubtype;
      case BeachEventType::DropReward:
        return _dropRewardSubtype;
    }
    // Reached only by a value outside the three cases, as each of them returns. The event then
    // goes out with an empty subtype.
    Log::Error(Format("No such beach event type: {}", static_cast<int>(type)));
    return {};
  }

  std::string _arrivalSubtype = "arrival";
  std::string _awaySubtype = "away";
  std::string _dropRewardSubtype = "drop_reward";
  std::string _customerIdKey = "customer_id";
  std::string _finishedKey = "finished";

  STORED(BeachAnalyticsDataProvider, KwlAnalyticsDataProvider, _arrivalSubtype, _awaySubtype, _dropRewardSubtype,
         _customerIdKey, _finishedKey);
};

REGISTER_STORED(CompleteOrderAnalyticsDataProvider);
REGISTER_STORED(OpenChestAnalyticsDataProvider);
REGISTER_STORED(DailyGiftAnalyticsDataProvider);
REGISTER_STORED(BeachAnalyticsDataProvider);

}  // namespace Tidewell
