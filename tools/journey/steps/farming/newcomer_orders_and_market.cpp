/*
 * Trades for the farm through the screen: sells what overfills the storages, buys lacking goods at
 * the market, and fills the orders of the pier, tunnel, paddlers and beach. Sell runs the buying
 * first and then each kind of customer until HasReached holds. The pier is the longest of these:
 * SellAtThePier trades ready orders one by one, collects from the boat, skips orders that have
 * waited too long and lets WatchTheBoard record how long orders stood. Slots are numbered from 1
 * in order of position, and ReadySlot and SkipStaleOrders must number them alike, as the taps go
 * by that number. Figures gather by level in _waits.
 */
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <ranges>
#include <regex>
#include <set>
#include <span>

#include "base/async/scope_guard.h"
#include "base/text/format.h"
#include "engine/assets/assets.h"
#include "engine/host/headless_host.h"
#include "engine/loop/engine.h"
#include "engine/render/screen.h"
#include "game/commerce/market/i_new_market_provider.h"
#include "game/commerce/market/market_slot.h"
#include "game/commerce/offers/i_offers_provider.h"
#include "game/commerce/offers/piggy_bank/piggy_bank_offer.h"
#include "game/commerce/offers/popups/base_offer_popup_model.h"
#include "game/commerce/shop/catalogue/shop_item_info.h"
#include "game/commerce/shop/catalogue/shop_items_module.h"
#include "game/commerce/shop/catalogue/shop_tab_info.h"
#include "game/core/collections/lists.h"
#include "game/core/global/global.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/core/timers/timer.h"
#include "game/economy/animals/yard_state_config.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_info.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/energy/cafeteria/energy_factory_model.h"
#include "game/economy/factories/factory_state_config.h"
#include "game/economy/fields/field_state_config.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/economy/storage/storage_configs.h"
#include "game/economy/storage/storage_utility.h"
#include "game/location/camera/focus_camera_command.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/location_items/decorators/state_decorator.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/states/state.h"
#include "game/location_items/world/chest_state.h"
#include "game/location_items/world/repair_item_state.h"
#include "game/narrative/quests/i_quest.h"
#include "game/narrative/quests/i_quests_service.h"
#include "game/orders/commands/order_extensions.h"
#include "game/orders/provider/i_orders_provider.h"
#include "game/orders/state/i_order_state.h"
#include "game/profile/items/contract.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_messages.h"
#include "game/services/content/commands/config_commands.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/framework/service/ui_service.h"
#include "tools/journey/journey.h"
#include "tools/journey/journey_step.h"
#include "tools/journey/player.h"
#include "tools/journey/screen_search.h"
#include "tools/journey/steps/farming/farm_needs.h"
#include "tools/journey/steps/farming/lesson_and_quests.h"
#include "tools/journey/steps/farming/newcomer.h"
#include "tools/journey/steps/farming/on_the_map.h"

namespace Tidewell {

// Sells from a storage that is nearly full until it is down to FullEnough, in at most six sales,
// and leaves alone what is wanted or kept for use.
void Newcomer::SellSurplus() {
  for (const Storage& storage : Storages()) {
    const int capacity = Await(StorageUtility::GetCapacity(storage.Kind));
    for (int sale = 0; sale < 6; ++sale) {
      const int used = Await(StorageUtility::GetStoreCount(storage.Kind));
      // The first sale needs NearlyFull percent, and later ones go on while the store is above
      // FullEnough. If these were 90 and 70, a store of 100 would start selling at 90 and stop at
      // 70, not begin again at 71.
      if (sale == 0 ? used * 100 < capacity * NearlyFull : used * 100 <= capacity * FullEnough) break;
      // The cells of the popup, largest stack first, as the popup lays them out.
      ConsumableCounts stored = Await(ConsumableUtility::GetAvailableConsumables(storage.Kind));
      // Goods with a count of 0 would shift the cell numbers worked out below.
      std::erase_if(stored, [](const ConsumableCount& goods) { return goods.Count == 0; });
      Sort(stored, [](const ConsumableCount& goods) { return -int64_t{goods.Count}; });
      // What may go without touching open wants: 30 held, 13 wanted and 5 kept leave 12 to spare.
      // It can be negative, and such goods lose out to any with more to spare.
      const auto spare = [](const ConsumableCount& goods) { return goods.Count - Wanted(goods.Uid) - KeptForUse; };
      const auto surplus = std::ranges::max_element(
          stored, [&](const ConsumableCount& a, const ConsumableCount& b) { return spare(a) < spare(b); });
      // An empty store gives end(), which is tested first so that it is never read. A surplus
      // below 2 isn't worth a sale and ends the selling for this storage.
      if (surplus == stored.end() || spare(*surplus) < 2) break;
      const int cell = static_cast<int>(surplus - stored.begin()) + 1;
      const int half = surplus->Count / 2;
      // The least of what the tooltip offers, what can be spared and what brings the store just
      // under FullEnough. With 92 of 100 used, FullEnough at 70, a stack of 30 and 12 to spare,
      // that is min(15, 12, 23) = 12, reached by three taps on Minus.
      const int count = std::min({half, spare(*surplus), used - capacity * FullEnough / 100 + 1});
      LookAt(ItemsOf(storage.Uid).at(0));
      Player::Tap(Format("item:{}", storage.Uid));
      Player::Wait(500ms);
      if (!IsShown("Enlarge")) throw Error(Format("the {} did not open", storage.Uid));
      Player::Tap(cell == 1 ? std::string("Cell/Icon") : Format("Cell/Icon#{}", cell));
      Player::Wait(300ms);
      if (!IsShown("NewMarketTooltipModel")) throw Error(Format("the {} offers no sale", storage.Uid));
      // The tooltip offers half the stack; Minus takes it down to the surplus.
      for (int minus = std::max(count, 1); minus < half; ++minus) Player::Tap("NewMarketTooltipModel/Minus");
      // _sales is still empty only before the first sale, so one picture is taken for all of them.
      if (_sales.empty()) _journey.TakeScreenshot("sale");
      Player::Tap("NewMarketTooltipModel/Sell");
      Player::Wait(800ms);
      // The store itself tells how much was sold. The note uses this difference and not the count
      // aimed for.
      const int left = Await(StorageUtility::GetStoreCount(storage.Kind));
      _sales += Format("{}{} {} from the {} at level {}", _sales.empty() ? "" : ", ", used - left, surplus->Uid,
                       storage.Uid, FarmersLevel()->LevelCount());
      if (IsShown("Enlarge")) Player::Tap("Close");
      Player::Wait(500ms);
      if (left >= used) throw Error(Format("the sale tooltip sold no {} from the {}", surplus->Uid, storage.Uid));
    }
  }
}

// Picks the slots first, from the provider's data, and opens the market only if something is worth
// buying. The place of a slot in Slots() serves as its cell number in the popup.
void Newcomer::BuyAtTheMarket() {
  const auto market = Session::Provider::TryGet<INewMarketProvider>();
  const LocationItems stalls = ItemsOf("market");
  if (!market || stalls.empty()) return;
  const std::map<std::string, int> lacking = Lacking();
  int coins = Count("coin");
  std::vector<int> cells;
  std::string goodsBought;
  const auto slots = market->Slots();
  // The coins are tracked here as slots are picked, and one that is too dear doesn't end the
  // search. If the reserve were 50, then 100 coins and prices of 40, 30 and 10 would pick the
  // first and third, leaving exactly 50.
  for (size_t slot = 0; slot < slots.size(); ++slot) {
    const ConsumableInfo& goods = slots[slot]->Goods();
    const ConsumableInfo& price = slots[slot]->Price();
    if (slots[slot]->IsBought() || !goods.ItemConsumableConfig || !price.ItemConsumableConfig ||
        price.ItemConsumableConfig->Uid() != "coin" || !lacking.contains(goods.ItemConsumableConfig->Uid()) ||
        coins - price.Count < CoinsKeptAtTheMarket)
      continue;
    coins -= price.Count;
    cells.push_back(static_cast<int>(slot) + 1);
    goodsBought += Format("{}{} {}", goodsBought.empty() ? "" : ", ", goods.Count, goods.ItemConsumableConfig->Uid());
  }
  if (cells.empty()) return;
  LookAt(stalls.at(0));
  Player::Tap("item:market");
  Player::Wait(1s);
  if (!IsShown("NewMarketPopupModel")) return;
  for (const int cell : cells) {
    Player::Tap(cell == 1 ? std::string("Cell") : Format("Cell#{}", cell));
    Player::Wait(800ms);
  }
  _bought += Format("{}{} at level {}", _bought.empty() ? "" : "; ", goodsBought, FarmersLevel()->LevelCount());
  Player::Tap("NewMarketPopupModel/Close");
  Player::Wait(800ms);
}

// The market comes first so that goods bought there can complete orders in the same round. Each
// step may meet the goal, so it is asked before the next one.
void Newcomer::Sell() {
  BuyAtTheMarket();
  if (!HasReached()) SellAtThePier();
  if (!HasReached()) ServeTheTunnel();
  if (!HasReached()) ServeThePaddlers();
  if (!HasReached()) ServeTheBeach();
}

// Serves the first order of each paddler, and only when it is idle and the goods for it are there.
void Newcomer::ServeThePaddlers() {
  const auto orders = Session::Provider::TryGet<IOrdersProvider>();
  if (!orders) return;
  for (const auto& [uid, type] :
       {std::pair{"paddler", OrderType::Paddler}, std::pair{"paddler_2", OrderType::Paddler2}}) {
    const LocationItems paddlers = ItemsOf(uid);
    const auto open = orders->GetOrders(type);
    if (paddlers.empty() || open.empty() || open.front()->State() != OrderState::Idle ||
        !OrderExtensions::CanComplete(open.front()))
      continue;
    LookAt(paddlers.at(0));
    Player::Wait(3s);  // The customer paddles in before it takes taps.
    if (!LookFor(Format("item:{}", uid)).Obstacle.empty()) continue;
    Player::Tap(Format("item:{}", uid));
    Player::Wait(1500ms);
    // The tap may have opened something other than the order. It is closed so that it doesn't
    // cover the next customer.
    if (!IsShown("CustomerOrderPopupModel/Send")) {
      ClosePopups();
      continue;
    }
    Player::Tap("CustomerOrderPopupModel/Send");
    Player::Wait(1500ms);
    Settle();
  }
}

// Deals with two sorts of visit: a customer who waits is served an order, while one who is done
// eating or has a gift only needs a tap. Any other state is left for another round.
void Newcomer::ServeTheBeach() {
  const auto orders = Session::Provider::TryGet<IOrdersProvider>();
  if (!orders) return;
  for (const auto& [uid, type] :
       {std::pair{"beach_guy", OrderType::BeachGuy}, std::pair{"beach_girl", OrderType::BeachGirl}}) {
    const LocationItems customers = ItemsOf(uid);
    if (customers.empty()) continue;
    const std::string& visit = customers.at(0)->Model()->SubState();
    // Settled before any tap, so the steps below go by what the customer was doing at the start.
    const bool waits = visit == "ReadyOnBike" || visit == "ReadyOnChair";
    if (visit != "EatingDone" && visit != "Gift" && !waits) continue;
    // Holds the first two orders not yet completed, in the provider's order. Their places stand
    // for the two Serve buttons.
    std::vector<Ref<IOrder>> offered;
    for (const Ref<IOrder>& order : orders->GetOrders(type))
      if (order->State() != OrderState::Completed && offered.size() < 2) offered.push_back(order);
    const auto ready =
        std::ranges::find_if(offered, [](const Ref<IOrder>& order) { return OrderExtensions::CanComplete(order); });
    // Only a waiting customer needs a ready order. For the others ready may be end(), and it is
    // not used.
    if (waits && ready == offered.end()) continue;
    LookAt(customers.at(0));
    Player::Wait(3s);  // A customer who rides in takes taps once it stands.
    if (!LookFor(Format("item:{}", uid)).Obstacle.empty()) continue;
    Player::Tap(Format("item:{}", uid));
    Player::Wait(1500ms);
    if (visit == "Gift" && IsShown("\"Take\"")) Player::Tap("\"Take\"");
    if (waits) {
      const auto serve = ready - offered.begin() == 0 ? std::string("Serve") : std::string("Serve#2");
      if (!IsShown(serve)) {
        ClosePopups();
        continue;
      }
      Player::Tap(serve);
    }
    Player::Wait(1500ms);
    Settle();
    ClosePopups();
  }
}

// Each trade starts by collecting from the boat, then fills one ready slot and waits for the boat.
// If the goal is met during a trade, or the pier doesn't open, the rest of the round is left out,
// WatchTheBoard included.
void Newcomer::SellAtThePier() {
  const LocationItems piers = ItemsOf("wooden_pier");
  if (piers.empty()) return;
  LookAt(piers.at(0));
  for (int trade = 0; trade < 12 && !HasReached(); ++trade) {
    CollectFromTheBoat();
    if (HasReached()) return;
    const std::optional<int> slot = ReadySlot();
    if (!slot) break;
    OpenPier();
    if (!IsShown("PierPopupModel")) return;
    Player::Tap(Format("PierPopupModel/Body/Dock/Slots/Slot#{}", *slot));
    Player::Wait(300ms);
    if (!IsShown("PierPopupModel/Trade")) break;
    Player::Tap("PierPopupModel/Trade");
    Player::Wait(500ms);
    ClosePopups();
    Player::Wait(14s);
  }
  // Collects what the last trade filled, as the loop may end before it comes round to it.
  CollectFromTheBoat();
  if (!HasReached()) SkipStaleOrders();
  // Comes after the skipping, so an order that has left the board by then is counted as closed in
  // this same look.
  WatchTheBoard();
}

// Compares the idle boat orders with those noted at the last look. Times run from the look that
// first saw an order to the look that missed it, so they are only as fine as the looks are
// frequent.
void Newcomer::WatchTheBoard() {
  const auto orders = Session::Provider::TryGet<IOrdersProvider>();
  if (!orders) return;
  std::vector<Ref<IOrder>> open;
  for (const Ref<IOrder>& order : orders->GetOrders(OrderType::Boat))
    if (order->State() == OrderState::Idle) open.push_back(order);
  const DateTime now = ITimeService::Now();
  // An order's whole standing time is entered under the level at which it was found gone, even if
  // it was opened at an earlier one.
  Waits& waits = _waits[FarmersLevel()->LevelCount()];
  // The predicate also keeps the figures, once for each order that is gone. One first seen at
  // 10:00 and missing at 10:07 adds 1 to Closed and 7 minutes to OpenFor, whether it was filled or
  // skipped.
  std::erase_if(_openOrders, [&](const auto& seen) {
    if (Contains(open, seen.first)) return false;
    const TimeSpan stood = now - seen.second;
    ++waits.Closed;
    waits.OpenFor += stood;
    if (stood > waits.LongestOpen) {
      waits.LongestOpen = stood;
      waits.LongestAsked.clear();
      for (const ConsumableInfo& item : seen.first->RequiredItems())
        waits.LongestAsked +=
            Format("{}{} {}", waits.LongestAsked.empty() ? "" : " + ", item.Count, item.ItemConsumableConfig->Uid());
    }
    return true;
  });
  for (const Ref<IOrder>& order : open)
    if (std::ranges::none_of(_openOrders, [&](const auto& seen) { return seen.first == order; }))
      _openOrders.emplace_back(order, now);
  // How many of the open orders ask for one good: the most of any good, as the board shows them at this look.
  std::map<std::string, int> asking;
  for (const Ref<IOrder>& order : open) {
    // The set makes an order count once for a good even if it lists that good twice. Three orders
    // asking for A and B, B, and C give B a count of 2.
    std::set<std::string> goods;
    for (const ConsumableInfo& item : order->RequiredItems()) goods.insert(item.ItemConsumableConfig->Uid());
    for (const std::string& good : goods) ++asking[good];
  }
  // Only a greater count replaces the record, so on a tie the good recorded earlier stays.
  for (const auto& [good, count] : asking)
    if (count > waits.MostAskingOneGood) {
      waits.MostAskingOneGood = count;
      waits.MostAskedGood = good;
    }
}

// Counts the rounds in which an order could have been skipped but not filled, and skips up to
// three that have reached StaleRounds.
void Newcomer::SkipStaleOrders() {
  const auto orders = Session::Provider::TryGet<IOrdersProvider>();
  if (!orders) return;
  std::vector<Ref<IOrder>> boat = orders->GetOrders(OrderType::Boat);
  Sort(boat, [](const Ref<IOrder>& order) { return order->Position(); });
  // Built afresh each time, so an order that is gone, or that can be filled this round, loses its
  // count and starts again from 1 if it falls short later.
  std::map<std::string, int> waited;
  std::vector<int> stale;
  for (size_t slot = 0; slot < boat.size(); ++slot) {
    const Ref<IOrder>& order = boat[slot];
    if (order->State() != OrderState::Idle || !order->CanSkip() || OrderExtensions::CanComplete(order)) continue;
    // An order not seen before starts from 0: if StaleRounds were 3, it would be skipped in the
    // third round in a row.
    const int rounds = waited[order->Id()] = _waitedRounds[order->Id()] + 1;
    if (rounds >= StaleRounds) stale.push_back(static_cast<int>(slot) + 1);
  }
  _waitedRounds = std::move(waited);
  // Stale orders beyond the third keep their count, so they are stale again next round unless they
  // can be filled by then.
  for (const int slot : stale | std::views::take(3)) {
    // Opens the pier only if it is not already open, so going from one stale order to the next
    // costs no extra tap on the map.
    OpenPier();
    if (!IsShown("PierPopupModel")) return;
    Player::Tap(Format("PierPopupModel/Body/Dock/Slots/Slot#{}", slot));
    Player::Wait(300ms);
    if (IsShown("PierPopupModel/Skip")) {
      Waits& waits = _waits[FarmersLevel()->LevelCount()];
      // Notes what the order itself was short of, before the skip takes it off the board.
      for (const ConsumableInfo& item : boat[slot - 1]->RequiredItems())
        if (Count(item.ItemConsumableConfig->Uid()) < item.Count) ++waits.SkippedFor[item.ItemConsumableConfig->Uid()];
      const std::map<std::string, Recipe> recipes = Recipes();
      // Notes what the shortage comes down to: goods that no recipe makes, or whose recipe takes
      // feed. Other made goods are passed over. Each such good also counts towards another
      // building in BuyBuildings, by one for each skipped order and not by the amount lacking.
      for (const auto& [uid, count] : Lacking(boat[slot - 1]->RequiredItems()))
        if (const auto recipe = recipes.find(uid); recipe == recipes.end() || TakesFeed(recipe->second)) {
          waits.SkippedDownTo[uid] += count;
          ++_shortSinceAnother[uid];
        }
      // The first tap only asks, and the second skips.
      Player::Tap("PierPopupModel/Skip");
      Player::Tap("PierPopupModel/Skip");
      ++waits.Skipped;
      Player::Wait(500ms - 2 * HeadlessHost::FrameLength);
      continue;
    }
    Player::Wait(500ms);
  }
  ClosePopups();
}

// Gives the slot number, from 1, of the first idle order that the goods in store can complete, or
// nothing if there is none or no provider.
std::optional<int> Newcomer::ReadySlot() {
  const auto orders = Session::Provider::TryGet<IOrdersProvider>();
  if (!orders) return std::nullopt;
  std::vector<Ref<IOrder>> boat = orders->GetOrders(OrderType::Boat);
  Sort(boat, [](const Ref<IOrder>& order) { return order->Position(); });
  for (size_t slot = 0; slot < boat.size(); ++slot)
    if (boat[slot]->State() == OrderState::Idle && OrderExtensions::CanComplete(boat[slot])) return slot + 1;
  return std::nullopt;
}

// Completed orders still listed for the boat are those whose reward has yet to be collected.
bool Newcomer::HasFilledOrders() {
  const auto orders = Session::Provider::TryGet<IOrdersProvider>();
  if (!orders) return false;
  return std::ranges::any_of(orders->GetOrders(OrderType::Boat),
                             [](const Ref<IOrder>& order) { return order->State() == OrderState::Completed; });
}

// Tries up to three times and may still fail without saying so, so callers check for the popup
// themselves.
void Newcomer::OpenPier() {
  for (int tap = 0; tap < 3 && !IsShown("PierPopupModel"); ++tap) {
    if (!TapPier()) return;
    Player::Wait(800ms);
  }
}

// Waits up to five times half a second for the pier to come clear, closing popups meanwhile. False
// means that it was still covered and no tap was made.
bool Newcomer::TapPier() {
  for (int wait = 0; wait < 5 && !LookFor("item:wooden_pier").Obstacle.empty(); ++wait) {
    ClosePopups();
    Player::Wait(500ms);
  }
  if (!LookFor("item:wooden_pier").Obstacle.empty()) return false;
  Player::Tap("item:wooden_pier");
  return true;
}

// Taps only while filled orders remain, since a tap on the pier without any opens its popup
// instead. Three taps are the limit, so a reward that won't come doesn't hold up the round.
void Newcomer::CollectFromTheBoat() {
  for (int tap = 0; tap < 3 && HasFilledOrders() && !HasReached(); ++tap) {
    if (!TapPier()) return;
    Player::Wait(1500ms);
    OpenToolBox();
    Settle();
  }
}

// The order is read from the tunnel's own active state and not from the orders provider. A tunnel
// in a state that holds no order gives null and is left alone.
void Newcomer::ServeTheTunnel() {
  const LocationItems tunnels = ItemsOf("tunnel");
  if (tunnels.empty()) return;
  const auto tunnel = As<IOrderState>(tunnels.at(0)->ActiveState());
  const Ref<IOrder> waiting = tunnel ? tunnel->CurrentOrder() : nullptr;
  if (!waiting || waiting->State() != OrderState::Idle || !OrderExtensions::CanComplete(waiting)) return;
  LookAt(tunnels.at(0));
  Player::Tap("item:tunnel");
  Player::Wait(2500ms);
  if (!IsShown("CustomerOrderPopupModel/Send")) return ClosePopups();
  Player::Tap("CustomerOrderPopupModel/Send");
  Player::Wait(1500ms);
  Settle();
  ClosePopups();
}

}  // namespace Tidewell
