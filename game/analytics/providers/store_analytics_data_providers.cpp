/*
 * Turns messages of the bank, the shop and the market into analytics events, with one provider for
 * each of the three. A provider subscribes to its messages in GetMessagesForRegistering; a handler
 * fills a set of parameters, the subtype first, and passes it to the base's SendEvent. Optional
 * keys are left out when there is nothing to say, so a reader of the events must not count on
 * them. The bank provider alone keeps state beyond its texts: two consumable configs, fetched in
 * OnRun and dropped in OnRelease, without which it sends nothing.
 */
#include "base/text/format.h"
#include "game/analytics/data/base_analytics_data_provider.h"
#include "game/commerce/bank/bank_buy_result.h"
#include "game/commerce/bank/bank_messages.h"
#include "game/commerce/market/market_event_type.h"
#include "game/commerce/market/market_messages.h"
#include "game/commerce/shop/catalogue/shop_item_info.h"
#include "game/commerce/shop/catalogue/shop_tab_info.h"
#include "game/commerce/shop/placing_result.h"
#include "game/commerce/shop/shop_messages.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"

namespace Tidewell {

// The bank: opened and closed, a purchase tapped, bought or failed, each with the player's diamonds and coins.
class BankAnalyticsDataProvider final : public KwlAnalyticsDataProvider {
  Task<> OnRun() override {
    // Both configs are set before the base's start is awaited, so a handler called at any moment
    // of that start already finds them.
    _diamondConfig = Global::Config::Consumable::GetDiamondConfig();
    _coinConfig = Global::Config::Consumable::GetCoinConfig();
    co_await KwlAnalyticsDataProvider::OnRun();
  }

  void OnRelease() override {
    // The reverse of OnRun: the configs stay in place until the base has finished its own release.
    // A later SendBankEvent would stop at its null checks.
    KwlAnalyticsDataProvider::OnRelease();
    _diamondConfig = _coinConfig = nullptr;
  }

  std::vector<Subscription> GetMessagesForRegistering() override {
    std::vector<Subscription> subscriptions;
    subscriptions.push_back(On<Message::Bank::Interactions::BuyClick>([this](const auto& message) {
      SendBankEvent(_tapSubtype, message.ConsumableUid, message.ProductId, message.Amount, {});
    }));
    subscriptions.push_back(On<Message::Bank::BuyComplete>([this](const auto& message) {
      const BankBuyResult& result = message.Result;
      // One message reports both outcomes. With Success false and Reason "declined" the event is
      // "failed" with that reason; with Success true it is "bought" and the reason is emptied,
      // whatever the result holds.
      SendBankEvent(result.Success ? _boughtSubtype : _failedSubtype, result.ConsumableUid, result.ProductId,
                    result.Amount, result.Success ? std::string() : result.Reason);
    }));
    subscriptions.push_back(On<Message::Bank::Interactions::SwitchUi>([this](const auto& message) {
      // Showing or hiding the bank concerns no product: the empty product, amount and reason make
      // SendBankEvent leave out their keys.
      SendBankEvent(message.Show ? _openSubtype : _closeSubtype, message.ConsumableUid, {}, {}, {});
    }));
    return subscriptions;
  }

  // The common end of the three handlers. Balances are read here, when the message is handled, and
  // are not taken from the message, so a "bought" event shows what the player holds at that
  // moment.
  void SendBankEvent(const std::string& subtype, const std::string& consumableUid, const std::string& productId,
                     std::optional<int> slotAmount, const std::string& reason) {
    // A missing config drops the whole event with an error in the log, because the uids of both
    // are needed below.
    if (!_diamondConfig) return Log::Error("BankAnalyticsDataProvider: diamond config is null!");
    if (!_coinConfig) return Log::Error("BankAnalyticsDataProvider: coin config is null!");
    AnalyticsParameters parameters;
    parameters.Add(SUBTYPE_KEY, subtype);
    parameters.Add(_gemsKey, static_cast<int32_t>(ConsumableUtility::GetConsumableCount(_diamondConfig->Uid())));
    parameters.Add(_coinsKey, static_cast<int32_t>(ConsumableUtility::GetConsumableCount(_coinConfig->Uid())));
    // The balance of any other consumable goes under its own uid as the key. Diamonds and coins
    // are skipped, as they already stand under "gems" and "coins"; a call for diamonds therefore
    // carries two balances, and one for a third consumable carries three.
    if (!consumableUid.empty() && consumableUid != _diamondConfig->Uid() && consumableUid != _coinConfig->Uid())
      parameters.Add(consumableUid, static_cast<int32_t>(ConsumableUtility::GetConsumableCount(consumableUid)));
    if (!productId.empty()) parameters.Add(_productIdKey, productId);
    // No amount leaves the key out, while an amount of 0 is still sent as 0.
    if (slotAmount) parameters.Add(_slotAmountKey, static_cast<int32_t>(*slotAmount));
    // The subtype is compared by its text, so the text for a failure must stay different from the
    // other four, or a reason could go out with another event.
    if (!reason.empty() && subtype == _failedSubtype) parameters.Add(_reasonKey, reason);
    KwlAnalyticsDataProvider::SendEvent(std::move(parameters));
  }

  std::string _openSubtype = "open";
  std::string _tapSubtype = "tap";
  std::string _boughtSubtype = "bought";
  std::string _failedSubtype = "failed";
  std::string _closeSubtype = "close";
  std::string _productIdKey = "product_id";
  std::string _slotAmountKey = "slot_amount";
  std::string _reasonKey = "reason";
  std::string _gemsKey = "gems";
  std::string _coinsKey = "coins";
  Ref<ItemConsumableConfig> _diamondConfig;
  Ref<ItemConsumableConfig> _coinConfig;

  // The texts are listed here and the two configs are not: those are fetched anew at each run.
  STORED(BankAnalyticsDataProvider, KwlAnalyticsDataProvider, _openSubtype, _tapSubtype, _boughtSubtype, _failedSubtype,
         _closeSubtype, _productIdKey, _slotAmountKey, _reasonKey, _gemsKey, _coinsKey);
};

// The shop: opened, closed and its tabs, an item tapped, and how placing what was bought ended.
class StoreAnalyticsDataProvider final : public KwlAnalyticsDataProvider {
  std::vector<Subscription> GetMessagesForRegistering() override {
    std::vector<Subscription> subscriptions;
    // The type of the second argument picks the SendUiMessage overload: a tab is sent under
    // "building_type", an item under "building".
    subscriptions.push_back(
        On<Message::Shop::Opened>([this](const auto& message) { SendUiMessage(_openSubtype, message.CurrentTab); }));
    subscriptions.push_back(
        On<Message::Shop::Closed>([this](const auto& message) { SendUiMessage(_closeSubtype, message.CurrentTab); }));
    subscriptions.push_back(
        On<Message::Shop::TabChanged>([this](const auto& message) { SendUiMessage(_tabSubtype, message.CurrentTab); }));
    subscriptions.push_back(
        On<Message::Shop::TapItem>([this](const auto& message) { SendUiMessage(_tapSubtype, message.Item); }));
    subscriptions.push_back(On<Message::Shop::TriedToPlace>([this](const auto& message) {
      // The item's uid is read below, so a message without an item throws before anything is sent.
      if (!message.ShopItemInfo) throw Error("a placing without its shop item");
      AnalyticsParameters parameters;
      parameters.Add(SUBTYPE_KEY, _placeSubtype);
      parameters.Add(_buildingKey, message.ShopItemInfo->ShopItemUid());
      // NotEnoughSpace gives result "not_placed" with result_reason "no_place"; Success gives
      // "placed" and no result_reason, as its reason is empty.
      parameters.Add(_resultKey, message.Result == PlacingResult::Success ? _placedValue : _notPlacedValue);
      if (const std::string reason = ResultReason(message.Result); !reason.empty())
        parameters.Add(_resultReasonKey, reason);
      SendEvent(std::move(parameters));
    }));
    return subscriptions;
  }

  // An empty text means that there is no reason to send. A result without a case here also ends up
  // empty, so a new PlacingResult would be reported as "not_placed" with no reason until it gets
  // its own case.
  std::string ResultReason(PlacingResult result) const {
    switch (result) {
      case PlacingResult::NotEnoughResources:
        return _noMoneyValue;
      case PlacingResult::NotEnoughSpace:
        return _noPlaceValue;
      case PlacingResult::CancelByUser:
        return _cancelValue;
      case PlacingResult::Success:
        break;
    }
    return {};
  }

  void SendUiMessage(const std::string& subtype, const Ref<IShopTabInfo>& tab) {
    // The tab is required, even for opening and closing: without it the event is not sent and the
    // handler fails.
    if (!tab) throw Error("a shop message without its tab");
    AnalyticsParameters parameters;
    parameters.Add(SUBTYPE_KEY, subtype);
    parameters.Add(_buildingTypeKey, tab->ShopTabUid());
    SendEvent(std::move(parameters));
  }

  void SendUiMessage(const std::string& subtype, const Ref<IShopItemInfo>& item) {
    if (!item) throw Error("a shop message without its item");
    AnalyticsParameters parameters;
    parameters.Add(SUBTYPE_KEY, subtype);
    parameters.Add(_buildingKey, item->ShopItemUid());
    SendEvent(std::move(parameters));
  }

  // These texts go into the events as they stand, so changing one changes what the receiver of the
  // events has to look for.
  std::string _openSubtype = "open";
  std::string _closeSubtype = "close";
  std::string _placeSubtype = "place";
  std::string _tabSubtype = "tab";
  std::string _tapSubtype = "tap";
  std::string _buildingTypeKey = "building_type";
  std::string _buildingKey = "building";
  std::string _resultKey = "result";
  std::string _resultReasonKey = "result_reason";
  std::string _placedValue = "placed";
  std::string _notPlacedValue = "not_placed";
  std::string _noMoneyValue = "no_money";
  std::string _noPlaceValue = "no_place";
  std::string _cancelValue = "cancel_by_user";

  STORED(StoreAnalyticsDataProvider, KwlAnalyticsDataProvider, _openSubtype, _closeSubtype, _placeSubtype, _tabSubtype,
         _tapSubtype, _buildingTypeKey, _buildingKey, _resultKey, _resultReasonKey, _placedValue, _notPlacedValue,
         _noMoneyValue, _noPlaceValue, _cancelValue);
};

// The market: an offer put up, bought from a bot or from another player, collected or taken down.
class MarketAnalyticsDataProvider final : public KwlAnalyticsDataProvider {
  std::vector<Subscription> GetMessagesForRegistering() override {
    std::vector<Subscription> subscriptions;
    // One message covers every kind of market event; EventType decides the subtype alone, and the
    // other keys depend on which data is filled in.
    subscriptions.push_back(On<Message::Market::MarketEvent>([this](const auto& message) {
      const MarketEventContainer& data = message.Data;
      AnalyticsParameters parameters;
      parameters.Add(SUBTYPE_KEY, GetSubtype(data.EventType));
      // Coins and amount are sent every time, zeros included, unlike the three keys after them.
      parameters.Add(_coinsKey, static_cast<int32_t>(data.Coins));
      parameters.Add(_amountKey, static_cast<int32_t>(data.Amount));
      if (!data.Resource.empty()) parameters.Add(_resourceKey, data.Resource);
      // Rest is optional: a rest of 0 is sent, a missing one is not.
      if (data.Rest) parameters.Add(_restKey, static_cast<int32_t>(*data.Rest));
      // A name that is empty or made of white space counts as no player. A name with at least one
      // other character is sent untrimmed, so "Ann " keeps its space.
      if (data.Player.find_first_not_of(" \t\r\n\v\f") != std::string::npos) parameters.Add(_playerKey, data.Player);
      SendEvent(std::move(parameters));
    }));
    return subscriptions;
  }

  std::string GetSubtype(MarketEventType type) const {
    switch (type) {
      case MarketEventType::Add:
        return _add;
      case MarketEventType::BuyFromBot:
        return _buyFromBot;
      case MarketEventType::BuyFromPlayer:
        return _buyFromFriend;
      case MarketEventType::Collect:
        return _collect;
      case MarketEventType::Remove:
        return _remove;
    }
    // Each case above returns, so only a value without a case gets here. The event is still sent,
    // with an empty subtype, and the log holds the number.
    Log::Error(Format("No such market event type: {}", static_cast<int>(type)));
    return {};
  }

  std::string _add = "add";
  std::string _buyFromBot = "buy_from_bot";
  // Sent for BuyFromPlayer: the event says friend where the enum says player.
  std::string _buyFromFriend = "buy_from_friend";
  std::string _collect = "collect";
  std::string _remove = "remove";
  std::string _coinsKey = "coins";
  std::string _amountKey = "amount";
  std::string _resourceKey = "resource";
  std::string _restKey = "rest";
  std::string _playerKey = "player";
  std::string _from = "from";

  STORED(MarketAnalyticsDataProvider, KwlAnalyticsDataProvider, _add, _buyFromBot, _buyFromFriend, _collect, _remove,
         _coinsKey, _amountKey, _resourceKey, _restKey, _playerKey, _from);
};

REGISTER_STORED(BankAnalyticsDataProvider);
REGISTER_STORED(StoreAnalyticsDataProvider);
REGISTER_STORED(MarketAnalyticsDataProvider);

}  // namespace Tidewell
