/*
 * Runs the market's stock: it loads or generates the slots, renews them when their time runs out
 * and carries out purchases, sales and speed-ups. Running loads the configs first, then restores
 * the saved slots or makes new ones, and only then subscribes to messages. Renewals, whoever asks
 * for them, pass through one queue and replace the slots and the refresh time together before
 * saving them. A booster shifts only the timer's due time and leaves the stored start of the
 * period alone. Purchases and speed-ups hold a busy mark across their awaits, because a second tap
 * can arrive meanwhile.
 */
#include <algorithm>
#include <cmath>

#include "base/async/busy_flag.h"
#include "base/text/format.h"
#include "engine/loop/engine.h"
#include "game/commerce/bank/discount/i_beginner_discount_provider.h"
#include "game/commerce/market/i_new_market_provider.h"
#include "game/commerce/market/market_config.h"
#include "game/commerce/market/market_messages.h"
#include "game/commerce/market/market_model.h"
#include "game/commerce/market/market_popup.h"
#include "game/commerce/market/market_slot.h"
#include "game/core/collections/random_picks.h"
#include "game/core/global/analytics_constants.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/providers/base_provider.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/core/time/i_time_service.h"
#include "game/core/timers/timer.h"
#include "game/economy/boosters/booster_commands.h"
#include "game/economy/boosters/booster_messages.h"
#include "game/economy/boosters/booster_module.h"
#include "game/economy/boosters/boosters_provider.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/economy/storage/check_storage_fullness_command.h"
#include "game/economy/storage/storage_provider.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/narrative/quests/quest_messages.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/profile/items/order.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/service/i_profile_service.h"
#include "game/services/content/commands/consumable_config_commands.h"
#include "game/services/content/commands/load_commands.h"
#include "game/ui/rewards/effect_utility.h"

namespace Tidewell {
namespace {

constexpr char ORDERS_BOAT[] = "orders_boat";
constexpr char MARKET_SPEED_UP[] = "market_refresh_speedup";

// Moments before 1970 become 0 and those past the 32-bit range its largest value, where a bare
// cast would wrap around.
uint32_t ToServerSeconds(DateTime time) {
  return static_cast<uint32_t>(std::clamp<int64_t>(time.UnixSeconds(), 0, UINT32_MAX));
}

void PublishEvent(const char* name) { Message::Other::Event::Publish(std::string(name)); }

}  // namespace

// Keeps the market's slots, renews them on its timer, and trades with the player.
class NewMarketProvider final : public BaseProvider, public INewMarketProvider {
public:
  std::vector<Ref<MarketSlot>> Slots() const override { return _slots; }
  bool CanBySlot() const override { return static_cast<int>(_slots.size()) < _marketConfig->SlotsCountMax(); }
  int RefreshPrice() const override { return _marketConfig->RefreshPrice(); }

  // The price list is indexed by the slots owned beyond the default, and its last entry serves for
  // the rest. With a default of 4 and prices 10, 20, 30, five slots give index 1 and a price of
  // 20, nine slots give 30. Fewer slots than the default use the first price, and an empty list
  // makes the price 0.
  ConsumableInfo GetBuySlotPrice() const override {
    const auto& prices = _marketConfig->SlotsPrice();
    if (prices.empty()) return {_currencyBuySlot, 0};
    const int bought = static_cast<int>(_slots.size()) - _marketConfig->SlotsCountDefault();
    const size_t index = std::min<size_t>(std::max(bought, 0), prices.size() - 1);
    return {_currencyBuySlot, prices[index]};
  }

  // Ignores the booster, so it can lie later than the moment at which the timer fires.
  DateTime GetRefreshTime() const override {
    return _lastRefreshTime + std::chrono::seconds(_marketConfig->RefreshTime());
  }
  float SellPriceMultiplier() const override { return _marketConfig->SellPriceBaseMultiplier(); }
  Ref<ItemConsumableConfig> LastSaleItem() const override { return _lastSaleItem; }
  const TickHandler& OnTimerTick() const override { return _onTimerTick; }
  void SetOnTimerTick(TickHandler handler) override { _onTimerTick = std::move(handler); }
  TimeSpan RefreshLeftTime() const override { return _timer ? _timer->TimeLeft() : TimeSpan::zero(); }

  bool CanSaleLastItem(const Ref<ItemConsumableConfig>& itemConfig) const override {
    return _marketConfig->CanSaleLastItem(*itemConfig);
  }
  int GetSalePrice(const Ref<ItemConsumableConfig>& itemConfig, int count) const override {
    return _marketConfig->GetSellPrice(*itemConfig, count);
  }
  const std::string& SpeedUpBoosterUid() const override { return _speedUpBoosterUid; }

  Task<Ref<IBoosterModule>> GetTimeBooster() const override {
    return GetBoosterModuleCommand{.Kind = _timeBoosterKind}.Execute();
  }

  Task<> ApplyTimeBooster() override {
    const auto booster = co_await GetTimeBooster();
    // Counted from the plain refresh time and not from the running timer, so repeated calls don't
    // add up: with a renewal due at 12:00 and a boost of one hour, the timer is set to 11:00
    // however often this runs before then.
    if (booster && booster->HasEffect()) ReInitializedTimer(GetRefreshTime() - Boost(*booster));
  }

  // Pays for a slot and hands over its goods; false means that no goods were given.
  Task<bool> TryBuyItem(Ref<MarketSlot> slot, Vector3 anchor) override {
    if (!slot || slot->IsBought()) co_return false;
    // Marks are kept per slot, so a second tap on the same slot fails while different slots can be
    // bought side by side.
    const auto buying = _slotsBeingBought.TryHold(slot.Get());
    if (!buying) co_return false;

    // Taken from the slot the player tapped; a renewal during the awaits replaces _slots but not
    // this object, so price and goods still belong together.
    const ConsumableInfo goods = slot->Goods();
    const ConsumableInfo price = slot->Price();
    if (!goods.ItemConsumableConfig || !price.ItemConsumableConfig) co_return false;
    const auto attachment = New<ItemConsumableAttachment>(goods.ItemConsumableConfig, goods.Count);
    // Any currency but the one paid out for sales counts as special. Such goods, and purchases
    // during an expedition, skip the storage check.
    const bool special = price.ItemConsumableConfig->Uid() != _currencySell->Uid();
    const bool inExpedition = Session::Service::Get<ILocationService>()->IsInExpedition();
    if (!special && !inExpedition) {
      const auto requirement = Session::Provider::Get<IStorageProvider>()->CreateStorageRequirement({attachment});
      if (co_await CheckStorageFullnessCommand{.StorageRequirement = requirement}.Execute()) co_return false;
    }

    co_await SpendConsumablesCommand{.ConsumableUid = price.ItemConsumableConfig->Uid(),
                                     .ConsumableCount = price.Count,
                                     .SpendReason = special ? "market_buy_special" : "market_buy",
                                     .SpendObjectName = price.ItemConsumableConfig->Uid(),
                                     .ChangeReason = {ConsumableChangeReasonType::MarketBuy}}
        .Execute();
    if (slot->IsBought()) co_return false;

    EffectUtility::CreateDefaultConsumableEffectsOverlay(anchor, {attachment}, 0, EffectUtility::TurnDelay);
    AddConsumablesCommand{.Consumables = {{goods.ItemConsumableConfig, goods.Count}},
                          .ChangeReason = {ConsumableChangeReasonType::MarketBuy},
                          .SourceActionName = "market_buy",
                          .SourceObjectName = goods.ItemConsumableConfig->Uid()}
        .Execute()
        .Forget();
    // Set before SaveSlots, which writes this flag, and with no await since the check above, so no
    // other purchase can come in between.
    slot->SetBought();
    SaveSlots();

    PublishEvent("MarketEvent.BOUGHT");
    Message::Market::MarketEvent::Publish(MarketEventContainer{.EventType = MarketEventType::Collect,
                                                               .Resource = goods.ItemConsumableConfig->Uid(),
                                                               .Coins = price.Count,
                                                               .Amount = goods.Count});
    Message::Market::Bought::Publish(false);
    co_return true;
  }

  Task<> SaleItem(Ref<ItemConsumableConfig> itemConfig, int count, Vector3 anchor) override {
    if (!itemConfig || count <= 0) co_return;
    const int price = GetSalePrice(itemConfig, count);
    const int have = ConsumableUtility::GetConsumableCount(itemConfig->Uid());
    const int keep = CanSaleLastItem(itemConfig) ? 0 : 1;
    // One piece stays behind unless the config lets the last be sold: of 5, at most 4 can go.
    if (count > have - keep) co_return;

    co_await SpendConsumablesCommand{.ConsumableUid = itemConfig->Uid(),
                                     .ConsumableCount = count,
                                     .SpendReason = "market_sell",
                                     .SpendObjectName = itemConfig->Uid(),
                                     .ChangeReason = {ConsumableChangeReasonType::MarketSellItem},
                                     .DisableBuyMissings = true}
        .Execute();

    EffectUtility::CreateDefaultConsumableEffectsOverlay(anchor, {New<ItemConsumableAttachment>(_currencySell, price)},
                                                         0, EffectUtility::TurnDelay);
    AddConsumablesCommand{.Consumables = {{_currencySell, price}},
                          .ChangeReason = {ConsumableChangeReasonType::MarketSell},
                          .SourceActionName = "market_sell",
                          .SourceObjectName = _currencySell->Uid()}
        .Execute()
        .Forget();
    _lastSaleItem = itemConfig;

    PublishEvent("MarketEvent.CREATED");
    Message::Market::Collect::Publish(price, itemConfig->Uid(), count);
    Message::Market::MarketEvent::Publish(MarketEventContainer{.EventType = MarketEventType::Add,
                                                               .Resource = itemConfig->Uid(),
                                                               .Coins = price,
                                                               .Amount = count,
                                                               .Rest = have - count});
    PublishEvent("MarketEvent.COLLECT");
  }

  Task<std::pair<bool, Ref<MarketSlot>>> TryBuySlot() override {
    const auto buying = _buyingSlot.TryHold();
    if (!buying || !CanBySlot()) co_return std::pair{false, Ref<MarketSlot>()};

    const ConsumableInfo price = GetBuySlotPrice();
    co_await SpendConsumablesCommand{.ConsumableUid = price.ItemConsumableConfig->Uid(),
                                     .ConsumableCount = price.Count,
                                     .SpendReason = Global::Analytics::ChangeResourceReasons::MARKET_ADD_SLOT,
                                     .SpendObjectName = price.ItemConsumableConfig->Uid()}
        .Execute();
    // A bought slot draws from the last group, the same one that fills up a renewal. Groups must
    // not be empty here or there, as back() needs an entry.
    const auto slot = co_await GenerateSlot(_marketConfig->Groups().back());
    _slots.push_back(slot);
    // Saving records the larger number of slots, which the next renewal reads back as its target.
    SaveSlots();
    co_return std::pair{true, slot};
  }

  Task<> SpeedUp() override {
    const auto speedingUp = _speedingUp.TryHold();
    if (!speedingUp) co_return;
    if (co_await RefreshIfDue()) co_return;
    // The stalls may restock by themselves while the player is in the bank for the diamonds.
    const DateTime due = GetRefreshTime();
    // StillWanted holds while the refresh time is the remembered one and hasn't come yet; a
    // renewal in the meantime moves that time and turns it false.
    co_await SpendConsumablesCommand{
        .ConsumableUid = _currencyBuySlot->Uid(),
        .ConsumableCount = _marketConfig->RefreshPrice(),
        .SpendReason = MARKET_SPEED_UP,
        .SpendObjectName = "",
        .StillWanted = Bind(this, [this, due] { return GetRefreshTime() == due && Now() < due; })}
        .Execute();
    co_await FinishSpeedUp();
  }

  Task<> SpeedUpByBooster() override {
    const auto speedingUp = _speedingUpByBooster.TryHold();
    if (!speedingUp) co_return;
    if (co_await RefreshIfDue()) co_return;
    const bool spent =
        co_await SpendConsumableBoostersCommand{.Uid = _speedUpBoosterUid, .Count = 1, .SpendReason = MARKET_SPEED_UP}
            .Execute();
    if (!spent) co_return;
    co_await FinishSpeedUp();
  }

private:
  Task<> OnRun() override {
    _marketConfig = co_await LoadConfigCommand<MarketConfig>(_marketConfigReference, ReleaseTrigger()).Execute();
    _currencyBuySlot =
        co_await LoadConfigCommand<ItemConsumableConfig>(_currencyBuySlotReference, ReleaseTrigger()).Execute();
    _currencySell =
        co_await LoadConfigCommand<ItemConsumableConfig>(_currencySellReference, ReleaseTrigger()).Execute();

    co_await Session::Service::RunAndGet<IProfileService>();
    _stateModel = ProfileServiceUtility::GetModel<INewMarketModel>();
    _levelProvider = co_await Session::Provider::RunAndGet<IUserLevelProvider>();
    _slots.clear();
    co_await Session::Provider::Run<IBoostersProvider>();

    if (_stateModel->GetSlots().empty()) {
      co_await UpdateSlots();
    } else {
      _lastRefreshTime = DateTime::FromUnixSeconds(_stateModel->GetLastRefreshTime());
      DateTime due = GetRefreshTime();
      // The boost counts here too, so a renewal that the booster would have brought while the game
      // was closed is made now. Due at 12:00 with an hour's boost, a start at 11:30 renews.
      if (const auto booster = co_await GetTimeBooster(); booster && booster->HasEffect()) due -= Boost(*booster);
      if (due > Now()) {
        co_await LoadSlots();
      } else {
        // Remembered rather than announced: OnQuestsLoaded publishes the renewal's events later.
        _isOfflineUpdate = true;
        co_await UpdateSlots();
      }
    }

    // Subscribed after the slots are settled, so that no handler starts a renewal or touches the
    // timer on half-loaded state.
    _subscriptions += Message::Market::OpenMarketPopup::Subscribe(this, &NewMarketProvider::OnOpenMarketPopup);
    _subscriptions += Message::Quest::QuestsProviderLoadedMessage::Subscribe(this, &NewMarketProvider::OnQuestsLoaded);
    _subscriptions += Message::Location::Transition::Subscribe(this, &NewMarketProvider::OnTransition);
    _subscriptions += Message::Booster::Activated::Subscribe(this, &NewMarketProvider::OnBoosterActivated);
    _subscriptions += Message::Booster::End::Subscribe(this, &NewMarketProvider::OnBoosterEnd);
    _subscriptions += Message::LocationItem::State::Switched::Subscribe(this, &NewMarketProvider::OnItemSwitched);
    UpdateTimer();
  }

  void OnRelease() override {
    _subscriptions = {};
    if (const auto timer = std::exchange(_timer, nullptr)) timer->Release();
    _slots.clear();
    _slotsBeingBought.Clear();
    _marketConfig = nullptr;
    _currencyBuySlot = nullptr;
    _currencySell = nullptr;
    _stateModel = nullptr;
    _levelProvider = nullptr;
    _lastSaleItem = nullptr;
    _onTimerTick = nullptr;
    _isOfflineUpdate = false;
    _refresh = {};
  }

  static DateTime Now() { return ITimeService::Now(); }
  int Level() const { return _levelProvider ? _levelProvider->LevelCount() : 1; }

  // How much sooner the renewal comes, which works out to strength times the period: a period of
  // 14400 seconds at strength 0.25 leaves 10800 and gives a boost of 3600. The result stays within
  // one period either way, parts of a second are dropped, and a value that isn't finite gives no
  // boost.
  TimeSpan Boost(const IBoosterModule& booster) const {
    const double period = _marketConfig->RefreshTime();
    const double strength = booster.CurrentEffect() ? booster.CurrentEffect()->Strength : 0;
    const double boost = period - (1 - strength) * period;
    if (!std::isfinite(boost)) return TimeSpan::zero();
    return std::chrono::seconds(static_cast<int64_t>(std::clamp(boost, -period, period)));
  }

  // Slots whose goods no longer load are met as a renewal that has come, keeping the number of slots.
  Task<> LoadSlots() {
    _lastRefreshTime = DateTime::FromUnixSeconds(_stateModel->GetLastRefreshTime());
    _slots.clear();
    const auto records = _stateModel->GetSlots();
    if (static_cast<int>(records.size()) < _marketConfig->SlotsCountDefault()) {
      _isOfflineUpdate = true;
      co_return co_await UpdateSlots();
    }
    // Gathered aside, so a record that fails midway leaves _slots empty rather than partly filled.
    std::vector<Ref<MarketSlot>> loaded;
    for (const auto& record : records) {
      const auto currency = co_await TryLoadConsumableConfigCommand<ItemConsumableConfig>(record.CurrencyUid).Execute();
      const auto goods = co_await TryLoadConsumableConfigCommand<ItemConsumableConfig>(record.ConsumableUid).Execute();
      if (!currency || !goods) {
        Log::Warning(Format("[Market] A stored slot of '{}' for '{}' no longer loads; the goods are renewed",
                            record.ConsumableUid, record.CurrencyUid));
        _isOfflineUpdate = true;
        co_return co_await UpdateSlots();
      }
      loaded.push_back(New<MarketSlot>(ConsumableInfo{currency, record.Price}, ConsumableInfo{goods, record.Count},
                                       record.IsBought));
    }
    _slots = std::move(loaded);
  }

  // Renewals follow one another, so that each ends with slots of its own.
  Task<> UpdateSlots() {
    const Task<> previous = _refresh;
    const Task<> next = RunRefreshAfter(previous);
    // The new task is stored before it is awaited, so a caller arriving meanwhile chains to it and
    // not to the one before.
    _refresh = next;
    co_await next;
  }

  Task<> RunRefreshAfter(Task<> previous) {
    // The earlier renewal is waited for whatever its outcome, so its failure doesn't stop this
    // one.
    if (!previous.IsDone()) co_await SafeAwait(previous, {}, LogFailure::No);
    co_await GenerateAllSlots();
  }

  Task<> GenerateAllSlots() {
    // Slots the player has bought survive a renewal: with 6 saved and a default of 4, the target
    // is 6.
    const int target = std::max(static_cast<int>(_stateModel->GetSlots().size()), _marketConfig->SlotsCountDefault());
    // Taken before the awaits, so time spent loading goods doesn't push the next renewal back.
    const DateTime refreshTime = Now();
    std::vector<Ref<MarketSlot>> slots;
    // Earlier groups come first in line for the target, each adding a random number of slots up to
    // its own bound. Once the target is met the later groups get nothing, and whatever is still
    // lacking comes from the last group.
    for (const auto& group : _marketConfig->Groups()) {
      if (static_cast<int>(slots.size()) >= target) break;
      const int count = RandomInRange(0, group.GetMaxSlotsByCurrentSlots(target) + 1);
      for (int index = 0; index < count && static_cast<int>(slots.size()) < target; ++index)
        slots.push_back(co_await GenerateSlot(group));
    }
    while (static_cast<int>(slots.size()) < target)
      slots.push_back(co_await GenerateSlot(_marketConfig->Groups().back()));

    // From here on nothing is awaited, so slots and time change together, and readers see the old
    // goods up to this point. The time is set first because UpdateTimer and SaveSlots both read
    // it.
    _lastRefreshTime = refreshTime;
    _slots = std::move(slots);
    UpdateTimer();
    SaveSlots();
  }

  // Makes one slot: picks the goods, then loads the currency, then derives the price. The group is
  // taken by value, so it stays valid across the awaits even if the config is released.
  Task<Ref<MarketSlot>> GenerateSlot(MarketConsumableGroup group) {
    std::optional<ConsumableInfo> goods;
    // The group's share is compared as a fraction: at 0.3, a draw of 0.2 can try goods wanted by
    // an order, and a draw of 0.5 can't.
    const float draw = Engine::Current().GetRandom().Range(0.0f, 1.0f);
    if (group.NeedConsumablesPercent() > draw && group.NeedConsumablesFrom() == ORDERS_BOAT)
      goods = co_await GetWoodenPierNeedConsumableUid();
    if (!goods) goods = co_await group.GetRandomConsumableByLevel(Level());

    const float multiplier = group.GetRandomPriceMultiplier();
    const auto currency =
        co_await LoadConfigCommand<ItemConsumableConfig>(group.CurrencyReference(), ReleaseTrigger()).Execute();
    float discount = 0;
    if (const auto discounts = Session::Provider::TryGet<IBeginnerDiscountProvider>())
      discount = discounts->GetConsumableDiscountByType(goods->ItemConsumableConfig->Uid(),
                                                        BeginnerDiscountType::NewMarketSlotPrice);
    // Prices in the sales currency start from the sell price times the count, widened to 64 bits
    // so the product can't overflow; the discount reaches only the other branch.
    const int64_t base = currency->Uid() == _currencySell->Uid()
                             ? int64_t(goods->ItemConsumableConfig->SellPrice()) * goods->Count
                             : goods->ItemConsumableConfig->GetDiamondPrice(goods->Count, discount);
    // Fractions are cut off: a sell price of 5 for 3 pieces gives 15, times 1.5 is 22.5, and the
    // slot costs 22. The clamp keeps the cast within int, and a value that isn't finite costs 0.
    const double price = std::trunc(double(multiplier) * double(base));
    const int clamped = std::isfinite(price) ? static_cast<int>(std::clamp(price, 0.0, 2147483647.0)) : 0;
    co_return New<MarketSlot>(ConsumableInfo{currency, clamped}, *goods, false);
  }

  // Looks for goods that an unfinished order at the first pier asks for; there is no result
  // without a pier, such an order or a loadable config.
  Task<std::optional<ConsumableInfo>> GetWoodenPierNeedConsumableUid() {
    const auto items = Session::Provider::TryGet<ILocationItemsProvider>();
    if (!items) co_return std::nullopt;
    const auto piers = items->TryGetLocationItems(_woodenPierUid);
    if (piers.empty() || !piers.front()) co_return std::nullopt;
    std::vector<Ref<Order>> open;
    for (const auto& order : piers.front()->Model()->Orders())
      if (order && !order->Complete && !order->Req.empty()) open.push_back(order);
    if (open.empty()) co_return std::nullopt;

    // An order is drawn first and then one of its requirements; open holds only orders that have
    // requirements, so neither draw meets an empty list.
    const auto order = open.at(RandomIndex(open.size()));
    std::vector<std::pair<std::string, int>> required(order->Req.begin(), order->Req.end());
    const auto [uid, amount] = required.at(RandomIndex(required.size()));
    const auto config = co_await TryLoadConsumableConfigCommand<ItemConsumableConfig>(uid).Execute();
    if (!config) co_return std::nullopt;
    int count = amount;
    // A count of 1 or more from the config takes the place of the order's amount: an order for 3
    // with a config count of 5 offers 5, while 0 leaves 3.
    if (const int byMarket = _marketConfig->GetMaxCountById(uid, Level()); byMarket >= 1) count = byMarket;
    co_return ConsumableInfo{config, count};
  }

  void SaveSlots() const {
    std::vector<INewMarketModel::Slot> records;
    for (const auto& slot : _slots)
      records.push_back(
          {.CurrencyUid = slot->Price().ItemConsumableConfig ? slot->Price().ItemConsumableConfig->Uid() : "",
           .ConsumableUid = slot->Goods().ItemConsumableConfig ? slot->Goods().ItemConsumableConfig->Uid() : "",
           .IsBought = slot->IsBought(),
           .Price = slot->Price().Count,
           .Count = slot->Goods().Count});
    // The lambda carries copies of the records and the time, so changes to _slots after this call
    // don't reach the data being saved.
    UpdateModelCommand<INewMarketModel>([records, time = ToServerSeconds(_lastRefreshTime)](const auto& model) {
      model->SetSlots(records);
      model->SetLastRefreshTime(time);
    })
        .Execute()
        .Forget();
  }

  // True when the renewal had come anyway: it is then done for nothing, and nothing is announced.
  Task<bool> RefreshIfDue() {
    if (Now() < GetRefreshTime()) co_return false;
    co_await UpdateSlots();
    co_await ApplyTimeBooster();
    co_return true;
  }

  Task<> FinishSpeedUp() {
    co_await UpdateSlots();
    Message::Market::SpeedUp::Publish();
    // The plain time is set first and the booster applied over it; the other way round,
    // UpdateTimer would undo the boost.
    UpdateTimer();
    co_await ApplyTimeBooster();
    PublishEvent("MarketEvent.REFRESH");
  }

  void UpdateTimer() { ReInitializedTimer(GetRefreshTime()); }

  void ReInitializedTimer(DateTime time) {
    if (time <= Now()) return;
    if (const auto previous = std::exchange(_timer, nullptr)) previous->Release();
    const auto timer = _timer = Timer::Create(time, AutoStart::No);
    timer->CompletedEvent.Subscribe(this, [this] { OnTimer().Forget(); }).Detach();
    timer->TickEvent
        .Subscribe(this,
                   [this] {
                     // The handler may be unset, and _timer is null while one timer gives way to
                     // the next.
                     if (_onTimerTick && _timer) _onTimerTick(_timer->TimeLeft());
                   })
        .Detach();
    timer->Start();
  }

  Task<> OnTimer() {
    co_await UpdateSlots();
    UpdateTimer();
    co_await ApplyTimeBooster();
    // The new goods are in place before the events go out, so a listener that reads the slots
    // finds them. MarketState shows its bubble on this first event.
    PublishEvent("MarketEvent.TIME");
    PublishEvent("MarketEvent.REFRESH");
  }

  void OnOpenMarketPopup() { ShowNewMarketPopup(); }

  void OnQuestsLoaded() {
    // The exchange clears the mark, so an offline renewal is announced once and a repeated message
    // publishes nothing.
    if (!std::exchange(_isOfflineUpdate, false)) return;
    PublishEvent("MarketEvent.TIME");
    PublishEvent("MarketEvent.REFRESH");
  }

  void OnTransition(const Message::Location::Transition& transition) {
    if (transition.TransitionType == LocationStateTransition::Enter) ApplyTimeBooster().Forget();
  }
  void OnBoosterActivated() { ApplyTimeBooster().Forget(); }
  void OnBoosterEnd() { UpdateTimer(); }

  // A real change of state of the market's own building renews the goods at once, without the
  // events that a timed renewal publishes.
  void OnItemSwitched(const Message::LocationItem::State::Switched& switched) {
    if (!switched.LocationItemModel || switched.LocationItemModel->Uid() != _marketUid) return;
    if (switched.State == switched.OldState) return;
    UpdateSlots().Forget();
  }

  void ShowNewMarketPopup();

  AssetReference _marketConfigReference;
  AssetReference _currencyBuySlotReference;
  AssetReference _currencySellReference;
  std::string _speedUpBoosterUid;
  std::string _woodenPierUid = "wooden_pier";
  std::string _timeBoosterKind = "market_refresh_time";
  std::string _marketUid = "market";

  Ref<MarketConfig> _marketConfig;
  Ref<ItemConsumableConfig> _currencyBuySlot;
  Ref<ItemConsumableConfig> _currencySell;
  Ref<IUserLevelProvider> _levelProvider;
  std::vector<Ref<MarketSlot>> _slots;
  // Start of the current period, not its end; GetRefreshTime adds the configured length.
  DateTime _lastRefreshTime;
  Ref<INewMarketModel> _stateModel;
  Subscriptions _subscriptions;
  Ref<ItemConsumableConfig> _lastSaleItem;
  Ref<Timer> _timer;
  bool _isOfflineUpdate = false;
  TickHandler _onTimerTick;

  Task<> _refresh;
  BusySet<const MarketSlot*> _slotsBeingBought;
  BusyFlag _buyingSlot;
  // The paid and the booster speed-up have separate marks, so one doesn't block the other; their
  // renewals still queue in UpdateSlots.
  BusyFlag _speedingUp;
  BusyFlag _speedingUpByBooster;

  STORED(NewMarketProvider, BaseProvider, _marketConfigReference, _currencyBuySlotReference, _currencySellReference,
         _speedUpBoosterUid, _woodenPierUid, _timeBoosterKind, _marketUid);
};

void NewMarketProvider::ShowNewMarketPopup() { ShowNewMarketPopupCommand().Execute().Forget(); }

REGISTER_STORED(NewMarketProvider);

}  // namespace Tidewell
