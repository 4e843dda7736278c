#include "game/narrative/triggers/market_triggers.h"

#include <algorithm>

#include "base/text/text.h"
#include "game/commerce/market/market_event_type.h"
#include "game/commerce/market/market_messages.h"
#include "game/commerce/shop/catalogue/shop_item_info.h"
#include "game/commerce/shop/shop_messages.h"
#include "game/narrative/nodes/base_trigger.h"
#include "game/narrative/nodes/shared_data.h"

namespace Tidewell {

// The player has bought the goods of a market slot. During the raise it offers the price paid.
class MarketBoughtTrigger final : public BaseTrigger, public virtual IValueProvider<int> {
public:
  int Value() const override { return _value; }

private:
  void OnInitialize() override {
    _disposable = Message::Market::MarketEvent::Subscribe(
        this,
        [this](const Message::Market::MarketEvent& message) {
          if (message.Data.EventType != MarketEventType::Collect) return;
          _value = message.Data.Coins;
          Raise();
          _value = 0;
        },
        Priority());
  }
  void OnRelease() override { _disposable.Reset(); }

  Subscription _disposable;
  int _value = 0;
  bool _ignoreBot = false;  // Kept with the node; there are no bots to ignore.

  STORED(MarketBoughtTrigger, BaseTrigger, _ignoreBot);
};

// The player has sold goods to the market, of `_consumableUid` when that is set. During the raise it offers the
// amount sold, or the coins paid when `_setVarFromField` asks for them.
class MarketCollectTrigger final : public BaseTrigger, public virtual IValueProvider<int> {
public:
  static constexpr char GIVES_COINS[] = "givesCoins";

  MarketCollectTrigger() = default;
  explicit MarketCollectTrigger(std::string consumableUid) : _consumableUid(std::move(consumableUid)) {}

  int Value() const override { return _setVarFromField == GIVES_COINS ? _itemPrice : _itemAmount; }

private:
  void OnInitialize() override {
    _disposable = Message::Market::Collect::Subscribe(
        this,
        [this](const Message::Market::Collect& message) {
          if (!_consumableUid.empty() && _consumableUid != message.ConsumableUid) return;
          if (!IsBlank(_sharedDataKey))
            if (const auto data = GetSharedData()) data->SetValue(_sharedDataKey, message.Price);
          _itemAmount = message.Amount;
          _itemPrice = message.Price;
          Raise();
          _itemAmount = 0;
          _itemPrice = 0;
        },
        Priority());
  }
  void OnRelease() override { _disposable.Reset(); }

  Subscription _disposable;
  int _itemAmount = 0;
  int _itemPrice = 0;
  std::string _sharedDataKey;
  std::string _consumableUid;
  std::string _setVarFromField;

  STORED(MarketCollectTrigger, BaseTrigger, _sharedDataKey, _consumableUid, _setVarFromField);
};

// The player has sold anything to the market. During the raise it offers the coins paid.
class MarketEarnTrigger final : public BaseTrigger, public virtual IValueProvider<int> {
public:
  int Value() const override { return _value; }

private:
  void OnInitialize() override {
    _disposable = Message::Market::Collect::Subscribe(
        this,
        [this](const Message::Market::Collect& message) {
          _value = message.Price;
          Raise();
          _value = 0;
        },
        Priority());
  }
  void OnRelease() override { _disposable.Reset(); }

  Subscription _disposable;
  int _value = 0;

  STORED(MarketEarnTrigger, BaseTrigger);
};

// One of the listed entries has been bought in the shop; placing a stored copy is no purchase.
class ShopItemBoughtTrigger final : public BaseTrigger {
  void OnInitialize() override {
    _disposable = Message::Shop::BoughtItem::Subscribe(this, [this](const Message::Shop::BoughtItem& message) {
      if (message.Item && std::ranges::find(_shopItemUids, message.Item->ShopItemUid()) != _shopItemUids.end()) Raise();
    });
  }
  void OnRelease() override { _disposable.Reset(); }

  Subscription _disposable;
  std::vector<std::string> _shopItemUids;

  STORED(ShopItemBoughtTrigger, BaseTrigger, _shopItemUids);
};

Ref<ITrigger> CreateMarketCollectTrigger(std::string consumableUid) {
  return New<MarketCollectTrigger>(std::move(consumableUid));
}

Ref<ITrigger> CreateMarketEarnTrigger() { return New<MarketEarnTrigger>(); }

REGISTER_STORED(MarketBoughtTrigger);
REGISTER_STORED(MarketCollectTrigger);
REGISTER_STORED(MarketEarnTrigger);
REGISTER_STORED(ShopItemBoughtTrigger);

}  // namespace Tidewell
