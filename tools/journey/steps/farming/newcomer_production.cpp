#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <ranges>
#include <regex>
#include <span>

#include "base/async/scope_guard.h"
#include "base/text/format.h"
#include "engine/assets/assets.h"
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
#include "game/economy/animals/animal_prices.h"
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

void Newcomer::RunYard(const Ref<ILocationItem>& yard) {
  LookAt(yard);
  const auto open = [&] {
    for (int tap = 0; tap < 3 && !IsShown("YardBubbleModel"); ++tap) {
      if (IsShown("Veil")) {
        Player::Back();  // Whatever else opened, such as a neighbour's popup.
        Player::Wait(600ms);
      }
      Player::Tap(TargetOf(*yard));
      Player::Wait(600ms);
    }
    return IsShown("YardBubbleModel");
  };
  if (!open()) return;
  // A collection opens the yard's bubbles anew, and they may close a moment later, as a level's popup closes them: a
  // slot gone by the tap ends the collecting, and the bubble is opened again below.
  for (int tap = 0; tap < 5 && !HasReached() && IsShown("YardBubbleModel/Collect"); ++tap) {
    try {
      Player::Tap("YardBubbleModel/Collect");
    } catch (const Error&) {
      if (IsShown("YardBubbleModel/Collect")) throw;
      break;
    }
    Player::Wait(300ms);
    Settle();
  }
  if (HasReached() || !open()) return;
  const auto& config = *yard->Config()->GetStateConfigs<YardStateConfig>().at(0);
  const Ref<ContractConfig> product = ProductOf(*yard);
  // An animal is bought while the coins are plentiful, and out of the coins kept in hand when the open orders lack what
  // it gives. So is the lesson's hen: without her the lesson of the hens never ends.
  const bool wanted = Lacking().contains(product->Uid());
  const bool lessonHen = yard->Model()->Uid() == "chicken_coop" && LessonQuestIs("feed_hens", QuestState::Started);
  int owned = 0;
  for (const auto& kin : ItemsOf(yard->Model()->Uid())) owned += static_cast<int>(kin->Model()->Contracts().size());
  for (auto [animals, room] = AnimalsInYard(); animals < room; ++animals, ++owned) {
    const int coins = Count("coin");
    const bool affords = coins - PriceOfNext(config.AnimalCosts(), owned) >= CoinsKeptInHand;
    if (coins <= PlentifulCoins && !(wanted && affords) && !(lessonHen && animals == 0 && coins >= CoinsKeptInHand))
      break;
    Player::Tap("YardBubbleModel/Animal");
    Player::Wait(300ms);
  }
  // A tap on the feed feeds one hungry animal: the newcomer taps until none is hungry, or until a tap finds the feed
  // lacking and offers it.
  const auto hungry = [&] {
    return std::ranges::count_if(yard->Model()->Contracts(), [](const Ref<Contract>& animal) {
      return animal && !animal->IsProcessing() && !animal->IsCompleted();
    });
  };
  const size_t animals = yard->Model()->Contracts().size();
  for (size_t taps = 0; taps < animals && hungry() > 0 && !IsShown("Veil"); ++taps) {
    // Whatever came and went on the screen meanwhile may have closed the bubble, also just before the tap on its
    // feed: it is opened once more.
    for (int attempt = 0;; ++attempt) {
      if (!IsShown("YardBubbleModel/Feed") && !open()) return;
      try {
        Player::Tap("YardBubbleModel/Feed");
        break;
      } catch (const Error&) {
        if (attempt > 0 || IsShown("YardBubbleModel/Feed")) throw;
      }
    }
    Player::Wait(500ms);
  }
  if (hungry() > 0 && HasAll(product->CostConsumableInfos) && !IsShown("Veil"))
    throw Error(
        Format("the {} was left with {} hungry animals and their feed in store", yard->Model()->Uid(), hungry()));
  if (hungry() > 0)
    for (const ConsumableInfo& feed : product->CostConsumableInfos)
      ++_shortSinceAnother[feed.ItemConsumableConfig->Uid()];
  // Back closes the bubble, or the popup that offers the feed which is lacking; with nothing open it would ask whether
  // to leave the game.
  if (IsShown("YardBubbleModel") || IsShown("Veil")) Player::Back();
  Player::Wait(300ms);
}

void Newcomer::BuyAQueuePlace(const Ref<ILocationItem>& factory) {
  const auto configs = factory->Config()->GetStateConfigs<FactoryStateConfig>();
  if (configs.empty() || !IsShown("BuySlot")) return;
  const std::vector<int>& prices = configs.front()->AdditionalContractSlotsPrices();
  const size_t places = factory->Model()->Contracts().size();
  if (places >= prices.size() || Count("diamond") < prices[places] + DiamondsKept) return;
  // The price takes two presses.
  Player::Tap("BuySlot");
  Player::Wait(300ms);
  Player::Tap("BuySlot");
  Player::Wait(500ms);
  if (!IsShown("FactoryBubbleModel")) Player::Tap(TargetOf(*factory));
  Player::Wait(600ms);
}

void Newcomer::RunFactory(const Ref<ILocationItem>& factory) {
  const std::vector<std::string> recipes = RecipesOf(factory);
  LookAt(factory);
  for (int tap = 0; tap < 4 && !HasReached() && !IsShown("FactoryBubbleModel"); ++tap) {
    Player::Tap(TargetOf(*factory));
    Player::Wait(600ms);
    // The lesson still holds it, and the farmer says why.
    if (IsShown("NpcPopupModel")) {
      Player::Tap("NpcPopupModel/Ok");
      Player::Wait(500ms);
      return;
    }
    Settle();
  }
  if (HasReached()) return;
  BuyAQueuePlace(factory);
  const std::map<std::string, int> lacks = Lacking();
  const std::map<std::string, Recipe> yields = Recipes();
  const auto yieldOf = [&](const std::string& recipe) {
    const auto found = yields.find(recipe);
    return found == yields.end() ? 1 : found->second.Yield;
  };
  // What the queue already makes is on its way: a product lacks only what neither the store nor the queue holds.
  std::map<std::string, int> coming;
  for (const Ref<Contract>& contract : factory->Model()->Contracts())
    if (contract && (contract->IsWaiting() || contract->IsProcessing())) coming[contract->Id] += yieldOf(contract->Id);
  const auto held = [&](const std::string& recipe) { return Count(recipe) + coming[recipe]; };
  for (int started = 0; started < 6 && IsShown("FactoryBubbleModel"); ++started) {
    // What the orders lack comes first, also as a part of another product; the rest, least held first, only from
    // goods that no order needs, but for the feed of the animals.
    const auto lacking = [&](const std::string& recipe) {
      const auto lack = lacks.find(recipe);
      return lack != lacks.end() && lack->second > coming[recipe];
    };
    std::string best;
    for (const std::string& recipe : recipes) {
      const auto& costs = Assets::Load<ContractConfig>("Contracts/" + recipe)->CostConsumableInfos;
      if (!IsUnlocked(recipe) || held(recipe) >= EnoughOfAProduct || !HasAll(costs)) continue;
      if (!lacking(recipe) && !IsFeed(recipe) && !Spares(costs)) continue;
      if (best.empty() || (lacking(recipe) && !lacking(best)) ||
          (lacking(recipe) == lacking(best) && held(recipe) < held(best)))
        best = recipe;
    }
    if (best.empty()) break;
    coming[best] += yieldOf(best);
    Player::Tap(best);
    Player::Wait(400ms);
    if (IsShown("\"The queue is full!\"")) break;
  }
  // Back with nothing open would ask whether to leave the game.
  if (IsShown("FactoryBubbleModel")) Player::Back();
  Player::Wait(300ms);
}

void Newcomer::Cook() {
  // Until the lesson lets it go, the cafeteria does not answer a tap.
  const auto cafeteria = ItemsOf("cafeteria").at(0);
  if (As<IStateDecorator>(cafeteria->ActiveState())) return;
  LookAt(cafeteria);
  Player::Tap("item:cafeteria");
  Player::Wait(800ms);
  for (int order = 1; order <= 6 && !HasReached(); ++order) {
    Player::Tap(order == 1 ? "Order" : Format("Order#{}", order));
    Player::Wait(300ms);
    if (!IsShown("\"Everything is here\"") || !SparesForCooking(order - 1)) continue;
    // With a video on offer, the plain cook button is the smaller one beside it.
    Player::Tap(IsShown("CookSmall") ? "CookSmall" : "Cook");
    Player::Wait(800ms);
    Settle();
  }
  if (HasReached()) return;
  Player::Tap("Close");
  Player::Wait(500ms);
}

}  // namespace Tidewell
