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
#include "game/core/messages/other_messages.h"
#include "game/core/messages/state_messages.h"
#include "game/core/session/session.h"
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
#include "game/services/content/commands/config_commands.h"
#include "game/services/localization/localization_utility.h"
#include "game/services/time/i_time_service.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/framework/service/ui_service.h"
#include "tools/journey/journey.h"
#include "tools/journey/journey_step.h"
#include "tools/journey/player.h"
#include "tools/journey/screen_search.h"

namespace Tidewell {

namespace {

constexpr int FirstFields = 6;
// So many fields are swept in one drag, as they fit on the screen.
constexpr int FieldsAtATime = 6;
// A newcomer makes no more of a product while the barn holds so many.
constexpr int EnoughOfAProduct = 10;
// From this level on orders must bring more than half of the coins and experience.
constexpr int OrdersLeadFrom = 3;
// A newcomer skips an order that has lacked its goods for so many rounds.
constexpr int StaleRounds = 2;
// The share of the orders is checked over at least so many whole levels.
constexpr int LevelsToJudgeOrders = 4;
// A storage this full, in percent, is nearly full: a newcomer sells from it until it is no fuller than the second.
constexpr int NearlyFull = 80;
constexpr int FullEnough = 65;
// No whole level should take a newcomer longer.
constexpr TimeSpan LongestLevel = 1h;
// A newcomer buys at the market only with so many coins left over.
constexpr int CoinsKeptAtTheMarket = 300;
// A newcomer spends diamonds on a factory's queue only with so many left over.
constexpr int DiamondsKept = 20;
// Of a good that no order asks for, so many stay for sowing and the factories.
constexpr int KeptForUse = 6;

Ref<IUserLevelProvider> FarmersLevel() { return Session::Provider::Get<IUserLevelProvider>(); }
int Count(const std::string& uid) { return ConsumableUtility::GetConsumableCount(uid); }
bool IsShown(const std::string& target) { return LookFor(target).IsVisible; }

// The type of the offer popup on the screen, if one is.
std::string OpenOfferPopup() {
  std::string open;
  if (const auto ui = Session::Service::TryGet<IUiService>())
    ui->HasActiveElement([&](const Ref<IUiElementHandler>& handler) {
      if (!Is<BaseOfferPopupModel>(handler->Model())) return false;
      open = handler->Model()->TypeName();
      return true;
    });
  return open;
}

// A newcomer closes the offers that open by themselves, and leaves a last chance; none is needed to progress.
// Answers the popups closed.
std::vector<std::string> CloseOfferPopups() {
  std::vector<std::string> closed;
  for (int round = 0; round < 6; ++round) {
    if (IsShown("LastChanceWarning/Ok")) {
      Player::Tap("LastChanceWarning/Ok");
      Player::Wait(800ms);
      continue;
    }
    const std::string open = OpenOfferPopup();
    if (open.empty() || !IsShown(open + "/Close")) break;
    closed.push_back(open);
    Player::Tap(open + "/Close");
    Player::Wait(800ms);
  }
  return closed;
}

template <class T>
T Await(Task<T> task) {
  Player::WaitUntil([&] { return task.IsDone(); }, [] { return std::string("a read of the farm did not end"); });
  return task.Result();
}

LocationItems ItemsOf(const std::string& uid) {
  return Session::Provider::Get<ILocationItemsProvider>()->TryGetLocationItems(uid);
}

// The boat's box of tools: a tap lays the tools out, the next sends them to their counters.
void OpenToolBox() {
  for (int tap = 0; tap < 4 && IsShown("GiveRewardsFromToolBoxPopupModel"); ++tap) {
    Player::Tap("GiveRewardsFromToolBoxPopupModel");
    Player::Wait(1500ms);
  }
}

// Scrolls the map to the item, as a player does before tapping it; a box of tools that has come is opened first.
void LookAt(const Ref<ILocationItem>& item) {
  OpenToolBox();
  FocusCameraCommand{item}.Execute().Forget();
  Player::Wait(800ms);
}

// The field of that number, counted from 1 in the town's order, named by its cell: `item:field#N` counts the fields
// that can be touched first, and so means another field once some stand off the screen.
std::string FieldTarget(int number) {
  const Vector2Int cell = ItemsOf("field").at(number - 1)->Model()->AxialPosition();
  return Format("item:field@{},{}", cell.X, cell.Y);
}

// As points, since a bubble that opens may cover a field. Numbers count the town's fields from 1; reaching one may
// scroll the map, so the points are taken again until the first stays where it was.
std::vector<std::string> FieldPoints(const std::vector<int>& numbers) {
  const auto pointOf = [](int number) {
    const std::string target = FieldTarget(number);
    const Sighting sighting = LookFor(target);
    const Vector2 point = sighting.Obstacle.empty() ? sighting.Point : Player::Reach(target);
    return Format("{:.0f},{:.0f}", point.X, Screen::Size().Y - point.Y);
  };
  std::vector<std::string> points;
  for (int look = 0; look < 3 && (points.empty() || points.front() != pointOf(numbers.front())); ++look) {
    points.clear();
    std::ranges::transform(numbers, std::back_inserter(points), pointOf);
  }
  return points;
}

std::vector<int> FirstFieldNumbers() {
  std::vector<int> numbers;
  for (int number = 1; number <= FirstFields; ++number) numbers.push_back(number);
  return numbers;
}

// Drags the tool over the fields, after a tap on the first that opens its bubble. A building may stand in front of a
// field, and take the tap: then its bubble is closed, and the next field is tapped.
void SweepFields(const std::string& tool, const std::vector<int>& numbers = FirstFieldNumbers()) {
  if (numbers.empty()) return;
  std::vector<std::string> path = FieldPoints(numbers);
  const auto opened = std::ranges::find_if(path, [&](const std::string& point) {
    Player::Tap(point);
    Player::Wait(300ms);
    if (IsShown(tool)) return true;
    // Back with nothing open would ask whether to leave the game.
    if (IsShown("NpcPopupModel/Ok"))
      Player::Tap("NpcPopupModel/Ok");
    else if (IsShown("FactoryBubbleModel") || IsShown("YardBubbleModel") || IsShown("Veil"))
      Player::Back();
    Player::Wait(300ms);
    return false;
  });
  if (opened == path.end()) return;
  path.insert(path.begin(), tool);
  Player::Drag(path, 120ms);
  Player::Wait(500ms);
}

std::optional<QuestState> LessonQuestState(const std::string& uid) {
  const auto quests = Session::Service::TryGet<IQuestsService>();
  const auto quest = quests ? QuestServiceExtensions::TryGetQuest(*quests, uid) : nullptr;
  return quest ? std::optional(quest->CurrentState()) : std::nullopt;
}

bool LessonQuestIs(const std::string& uid, QuestState state) { return LessonQuestState(uid) == state; }

// Claims what waits on the quest button, as a newcomer does once it has stopped jumping.
void ClaimFromTheQuestButton() {
  Player::Wait(9s);
  Player::Tap("Quests/Button");
  Player::Wait(800ms);
  // The card of a finished quest says so; the others may stand above it.
  for (int card = 0; card < 4 && IsShown("BriefCard") && IsShown("\"Done!\""); ++card) {
    Player::Tap("\"Done!\"");
    Player::Wait(1s);
  }
  // The popup may open again on the quest that follows.
  for (int close = 0; close < 6 && IsShown("QuestPopupModel"); ++close) {
    // A gift that the claim brought opens over it once its flights have landed.
    const bool gift = IsShown("LevelUpPopupModel") || IsShown("ExperienceThresholdPopupModel");
    Player::Tap(gift ? "Collect" : "QuestPopupModel/Close");
    Player::Wait(800ms);
  }
  // A claim may bring the lesson's film, whose button comes after a while, or the farewell at the line's end.
  if (IsShown("TutorialMoviePopupModel")) {
    Player::Wait(3500ms);
    Player::Tap("TutorialMoviePopupModel/Ok");
    Player::Wait(800ms);
  }
  for (int speech = 0; speech < 4 && IsShown("DialogPopupModel"); ++speech) {
    Player::Tap("DialogPopupModel");
    Player::Wait(500ms);
  }
}

// Whether the quest button has a finished quest to claim.
bool AQuestWaitsForAClaim() {
  const auto quests = Session::Service::TryGet<IQuestsService>();
  return quests && std::ranges::any_of(quests->Quests(), [](const Ref<IQuest>& quest) {
           return quest && quest->ShowInPanel() && quest->CurrentState() == QuestState::Completed;
         });
}

// "sow_wheat closed, cook_dish started": the quests the town has begun, and how far each has come.
std::string QuestLine() {
  std::string line;
  if (const auto quests = Session::Service::TryGet<IQuestsService>())
    for (const Ref<IQuest>& quest : quests->Quests())
      if (quest && quest->CurrentState() != QuestState::Idle)
        line += Format("{}{} {}", line.empty() ? "" : ", ", quest->Uid(), EnumName(quest->CurrentState()));
  return line.empty() ? "none" : line;
}

// Whether the lesson still holds the bakery or the cafeteria back and the quest button has a finished quest for it: a
// newcomer follows the lesson's quests until both are free, and claims the others as the journey says.
bool TheLessonWaitsForAClaim() {
  const auto quests = Session::Service::TryGet<IQuestsService>();
  return quests && LessonQuestState("feed_hens") != QuestState::Closed && AQuestWaitsForAClaim();
}

// The first lesson holds the fields: wheat is sown on three of them, the fields rest until it is ripe, and it is cut.
// A newcomer plays it before anything else, as the arrows and the finger show.
void PlayTheLesson() {
  if (!LessonQuestIs("sow_wheat", QuestState::Started) && !LessonQuestIs("sow_wheat", QuestState::Completed) &&
      !LessonQuestIs("wait_wheat", QuestState::Started) && !LessonQuestIs("harvest_wheat", QuestState::Started))
    return;
  if (LessonQuestIs("sow_wheat", QuestState::Started)) {
    Player::Tap(FieldTarget(1));
    Player::Drag({"Seed#1", FieldTarget(1), FieldTarget(2), FieldTarget(3)}, 120ms);
    Player::WaitUntil([] { return !LessonQuestIs("sow_wheat", QuestState::Started); },
                      [] { return "the lesson's sowing did not end"; });
  }
  if (LessonQuestIs("sow_wheat", QuestState::Completed)) ClaimFromTheQuestButton();
  Player::WaitUntil([] { return LessonQuestIs("harvest_wheat", QuestState::Started); },
                    [] { return "the lesson's wheat did not ripen"; }, 60s);
  Player::Wait(1s);
  Player::Tap(FieldTarget(1));
  Player::Drag({"SickleBubble/Slot", FieldTarget(1), FieldTarget(2), FieldTarget(3)}, 120ms);
  Player::Wait(1s);
}

// The level that the popup on the screen celebrates: two levels reached at once bring a popup each.
int CelebratedLevel() {
  static const std::regex level(R"re(LevelUpPopupModel/Body/Content/Header/Level "(\d+)")re");
  std::smatch found;
  const std::string screen = DescribeScreen();
  return std::regex_search(screen, found, level) ? std::stoi(found[1]) : FarmersLevel()->LevelCount();
}

// The popups of thresholds and levels, until none is left; `onLevel` hears of each new level before it is collected.
template <class OnLevel>
void CollectRewards(Journey& journey, OnLevel onLevel) {
  while (FarmersLevel()->IsPopupDelayed() || IsShown("LevelUpPopupModel") || IsShown("ExperienceThresholdPopupModel")) {
    OpenToolBox();
    Player::Reach("Collect");
    if (IsShown("Unlocks") || IsShown("\"You have reached\"")) {
      const int level = CelebratedLevel();
      onLevel(level);
      journey.TakeScreenshot(Format("level-{:02}", level));
    }
    Player::Tap("Collect");
    Player::Wait(1s);
  }
}

void CollectRewards(Journey& journey) {
  CollectRewards(journey, [](int) {});
}

struct Storage {
  const char* Uid;
  StorageKind Kind;
};

std::vector<Storage> Storages() {
  return {{"silo", Global::Config::Kind::SiloStorage()}, {"barn", Global::Config::Kind::ProductsStorage()}};
}

// "silo 120/250 (level 1), barn 40/150 (level 1)"
std::string StorageLine() {
  std::string line;
  for (const Storage& storage : Storages()) {
    const auto settings = Await(StorageUtility::GetStorageConfigsContainer(storage.Kind));
    line += Format("{}{} {}/{} (level {})", line.empty() ? "" : ", ", storage.Uid,
                   Await(StorageUtility::GetStoreCount(storage.Kind)), Await(StorageUtility::GetCapacity(storage.Kind)),
                   Count(settings->StorageLevelConsumableConfig()->Uid()));
  }
  return line;
}

// True when the storage has a next level and the player holds its whole price.
bool CanEnlarge(StorageKind kind) {
  const auto upgrades = Await(StorageUtility::GetStorageConfigsContainer(kind))->GetStorageUpgradesConfig();
  const auto next = Await(StorageUtility::GetRelativeStorageUpgradeInfo(upgrades, kind, 1));
  if (next->Capacity() <= Await(StorageUtility::GetCapacity(kind))) return false;
  return std::ranges::all_of(next->UpgradePriceInfos(), [](const ConsumableQuantityInfo& price) {
    const auto config = Await(price.TryLoadConsumableConfig<ConsumableConfig>());
    return config && Count(config->Uid()) >= price.Count();
  });
}

bool IsUnlocked(const std::string& uid) {
  return Assets::Load<ItemConsumableConfig>("Consumables/" + uid)->Level() <= FarmersLevel()->LevelCount();
}

bool HasAll(const std::vector<ConsumableInfo>& costs) {
  return std::ranges::all_of(
      costs, [](const ConsumableInfo& cost) { return Count(cost.ItemConsumableConfig->Uid()) >= cost.Count; });
}

// The givers whose orders a newcomer fills.
constexpr OrderType GivingTypes[] = {OrderType::Boat,     OrderType::Tunnel,   OrderType::Paddler,
                                     OrderType::Paddler2, OrderType::BeachGuy, OrderType::BeachGirl};

// How many of a good the open orders of the boat, the tunnel, the paddlers and the beach ask for, together.
int Wanted(const std::string& uid) {
  const auto orders = Session::Provider::TryGet<IOrdersProvider>();
  if (!orders) return 0;
  int wanted = 0;
  for (const OrderType type : GivingTypes)
    for (const Ref<IOrder>& order : orders->GetOrders(type))
      if (order->State() == OrderState::Idle)
        for (const ConsumableInfo& entry : order->RequiredItems())
          if (entry.ItemConsumableConfig && entry.ItemConsumableConfig->Uid() == uid) wanted += entry.Count;
  return wanted;
}

// What a building makes: the goods that one run takes, and how many it gives.
struct Recipe {
  std::vector<ConsumableInfo> Costs;
  int Yield = 1;
};

// The recipes of the factories and yards that stand on the farm, by product.
std::map<std::string, Recipe> Recipes() {
  std::map<std::string, Recipe> recipes;
  const auto add = [&](const Ref<ContractConfig>& contract) {
    Recipe recipe{contract->CostConsumableInfos};
    for (const auto& attachment : contract->GetAttachmentContainer()->GetAttachments())
      if (const auto goods = As<IItemConsumableAttachment>(attachment);
          goods && goods->GetItemConsumableConfig() && goods->GetItemConsumableConfig()->Uid() == contract->Uid())
        recipe.Yield = std::max(1, goods->Count());
    recipes.emplace(contract->Uid(), std::move(recipe));
  };
  for (const std::string& building : {"bakery", "feed_mill", "dairy", "chicken_coop", "cow_shed"})
    for (const auto& item : ItemsOf(building)) {
      for (const auto& factory : item->Config()->GetStateConfigs<FactoryStateConfig>())
        for (const AssetReference& contract : factory->ContractConfigReferences())
          add(Await(LoadConfigCommand<ContractConfig>(contract).Execute()));
      for (const auto& yard : item->Config()->GetStateConfigs<YardStateConfig>())
        add(Await(LoadConfigCommand<ContractConfig>(yard->ContractConfigReference()).Execute()));
    }
  return recipes;
}

// How many of each good the open orders lack, down to the crops: a product that falls short adds what its recipe takes
// for the runs that would make up the difference. What is in store goes to the first orders that ask for it.
std::map<std::string, int> Lacking() {
  const std::map<std::string, Recipe> recipes = Recipes();
  std::map<std::string, int> held, lacking;
  const auto need = [&](this const auto& self, const std::string& uid, int count, int depth) -> void {
    const auto [stored, fresh] = held.try_emplace(uid, 0);
    if (fresh) stored->second = Count(uid);
    const int taken = std::min(stored->second, count);
    stored->second -= taken;
    if (count == taken) return;
    lacking[uid] += count - taken;
    const auto recipe = recipes.find(uid);
    if (recipe == recipes.end() || depth >= 3) return;
    const int runs = (count - taken + recipe->second.Yield - 1) / recipe->second.Yield;
    for (const ConsumableInfo& cost : recipe->second.Costs)
      if (cost.ItemConsumableConfig) self(cost.ItemConsumableConfig->Uid(), runs * cost.Count, depth + 1);
  };
  const auto orders = Session::Provider::TryGet<IOrdersProvider>();
  if (!orders) return lacking;
  for (const OrderType type : GivingTypes)
    for (const Ref<IOrder>& order : orders->GetOrders(type))
      if (order->State() == OrderState::Idle)
        for (const ConsumableInfo& entry : order->RequiredItems())
          if (entry.ItemConsumableConfig) need(entry.ItemConsumableConfig->Uid(), entry.Count, 0);
  return lacking;
}

bool IsFeed(const std::string& recipe) { return recipe == "chicken_feed" || recipe == "cow_feed"; }

// Whether these costs leave enough of each good for the orders.
bool Spares(const std::vector<ConsumableInfo>& costs) {
  return std::ranges::all_of(costs, [](const ConsumableInfo& cost) {
    return !cost.ItemConsumableConfig ||
           Count(cost.ItemConsumableConfig->Uid()) - cost.Count >= Wanted(cost.ItemConsumableConfig->Uid());
  });
}

// Whether the cafeteria's order in that place would leave enough for the orders.
bool SparesForCooking(size_t place) {
  const auto cafeteria = ProfileServiceUtility::GetModel<IEnergyFactoryModel>();
  if (!cafeteria) return true;
  const auto dishes = cafeteria->GetOrders();
  if (place >= dishes.size()) return true;
  const std::string& ingredient = dishes[place].Ingredient;
  return Count(ingredient) - dishes[place].IngredientCount >= Wanted(ingredient);
}

// What a newcomer buys, in this order, as soon as the shop offers it and the coins allow; and runs, with the bakery.
const std::vector<std::string> Buildings = {"bakery", "feed_mill", "chicken_coop", "dairy", "cow_shed"};

std::vector<std::string> ContractUids(const std::vector<AssetReference>& contracts) {
  std::vector<std::string> uids;
  for (const AssetReference& contract : contracts)
    uids.push_back(Await(LoadConfigCommand<ContractConfig>(contract).Execute())->Uid());
  return uids;
}

// The products of a factory, in the order of its bubble; none for another kind of building.
std::vector<std::string> RecipesOf(const Ref<ILocationItem>& item) {
  std::vector<std::string> recipes;
  for (const auto& factory : item->Config()->GetStateConfigs<FactoryStateConfig>())
    std::ranges::copy(ContractUids(factory->ContractConfigReferences()), std::back_inserter(recipes));
  return recipes;
}

// In the order of the crops bubble.
std::vector<std::string> Crops() {
  return ContractUids(
      ItemsOf("field").at(0)->Config()->GetStateConfigs<FieldStateConfig>().at(0)->ContractConfigReferences());
}

// The tab of the shop that offers the item.
std::string TabOf(const IShopItemsModule& shop, const std::string& uid) {
  for (const auto& tab : shop.ShopTabInfos())
    if (std::ranges::any_of(tab->GetShopItemInfos(), [&](const auto& entry) { return entry->ShopItemUid() == uid; }))
      return std::string(EnumName(tab->GroupType()));
  throw Error("the shop has no " + uid);
}

// Animals that a yard holds, and that it can hold; from its bubble.
std::pair<int, int> AnimalsInYard() {
  static const std::regex count(R"re(YardBubbleModel/Body/Animals "(\d+)/(\d+)")re");
  std::smatch found;
  const std::string screen = DescribeScreen();
  if (!std::regex_search(screen, found, count)) return {0, 0};
  return {std::stoi(found[1]), std::stoi(found[2])};
}

// Where the coins and the experience of each level came from: orders against all that came in, and by source.
class IncomeTally {
public:
  IncomeTally() {
    _subscriptions += Message::State::ConsumableSet::Subscribe([this](const Message::State::ConsumableSet& message) {
      Gain(message.DataContainer.ChangeType, message.DataContainer.Amount, message.DataContainer.Subtype);
    });
    _subscriptions += Message::State::ItemsSet::Subscribe([this](const Message::State::ItemsSet& message) {
      Gain(message.DataContainer.Item, message.DataContainer.Amount, message.DataContainer.Act);
    });
  }

  // "coins 120/200 and experience 40/60 from orders (coins: order 120, level 80; experience: ...)"
  std::string Line(int level) const {
    const Income& income = _levels.contains(level) ? _levels.at(level) : Income{};
    const auto sources = [](const std::map<std::string, int64_t>& bySource) {
      std::string text;
      for (const auto& [source, amount] : bySource) text += Format("{}{} {}", text.empty() ? "" : ", ", source, amount);
      return text;
    };
    return Format("coins {}/{} and experience {}/{} from orders (coins: {}; experience: {})", income.FromOrders.Coins,
                  income.All.Coins, income.FromOrders.Experience, income.All.Experience, sources(income.CoinSources),
                  sources(income.ExperienceSources));
  }

  // Over the levels from `first` on: none when orders brought more than half of both.
  std::optional<std::string> Shortfall(int first) const {
    Amounts orders, all;
    // Only a run that began before that level and played two whole levels from there on tells how a farm earns: one
    // that a journey starts in the middle of a farm's life has its own aims.
    const auto played = std::ranges::count_if(
        _levels, [&](const auto& entry) { return entry.first >= first && entry.first < FarmersLevel()->LevelCount(); });
    if (_levels.empty() || _levels.begin()->first >= first || played < 2) return std::nullopt;
    for (const auto& [level, income] : _levels)
      if (level >= first) {
        orders.Coins += income.FromOrders.Coins;
        orders.Experience += income.FromOrders.Experience;
        all.Coins += income.All.Coins;
        all.Experience += income.All.Experience;
      }
    if (orders.Coins * 2 > all.Coins && orders.Experience * 2 > all.Experience) return std::nullopt;
    return Format("from level {} on orders brought {} of {} coins and {} of {} experience", first, orders.Coins,
                  all.Coins, orders.Experience, all.Experience);
  }

private:
  struct Amounts {
    int64_t Coins = 0;
    int64_t Experience = 0;
  };
  struct Income {
    Amounts FromOrders;
    Amounts All;
    std::map<std::string, int64_t> CoinSources;
    std::map<std::string, int64_t> ExperienceSources;
  };

  Income& At(int offset = 0) { return _levels[FarmersLevel()->LevelCount() + offset]; }

  void Gain(const std::string& uid, int amount, const std::string& source) {
    if (amount <= 0) return;
    // The reward of a level-up is paid once the new level has begun, for the level that was completed.
    Income& income = source == LevelUpReward ? At(-1) : At();
    Add(uid, amount, income.All);
    if (source == OrderPay) Add(uid, amount, income.FromOrders);
    if (uid == "coin") income.CoinSources[source.empty() ? "?" : source] += amount;
    if (uid == "xp") income.ExperienceSources[source.empty() ? "?" : source] += amount;
  }

  static void Add(const std::string& uid, int count, Amounts& amounts) {
    if (uid == "coin") amounts.Coins += count;
    if (uid == "xp") amounts.Experience += count;
  }

  static constexpr char OrderPay[] = "order";  // The source of what a filled order pays.
  static constexpr char LevelUpReward[] = "levelUp";

  std::map<int, Income> _levels;
  Subscriptions _subscriptions;
};

// A newcomer who looks in every few minutes, grows and makes what the orders ask for, buys the first factories and
// animals, and fills the orders of the pier, the tunnel, the paddlers and the beach.
class Newcomer {
public:
  Newcomer(Journey& journey, int level, std::string sowing, bool clearsTheMeadow, bool claimsQuests)
      : _journey(journey),
        _level(level),
        _sowing(std::move(sowing)),
        _clearsTheMeadow(clearsTheMeadow),
        _claimsQuests(claimsQuests) {}

  void PlayRounds() {
    PlayTheLesson();
    Settle();
    _startLevel = FarmersLevel()->LevelCount();
    _playStart = _levelStart = ITimeService::Now();
    _table = Format("level {:2}: {}\n", FarmersLevel()->LevelCount(), StorageLine());
    while (!HasReached()) {
      const int experience = FarmersLevel()->TotalExperience();
      PlayRound();
      if (FarmersLevel()->TotalExperience() == experience)
        throw Error(Format("a round has brought no experience:\n{}", _table));
    }
    for (int level = 1; level < _level; ++level)
      _table += Format("level {:2} brought {}\n", level, _income.Line(level));
    std::printf("%ssold: %s\n", _table.c_str(), _sales.empty() ? "nothing" : _sales.c_str());
    std::printf("bought at the market: %s\n", _bought.empty() ? "nothing" : _bought.c_str());
    std::printf("fields bought: %s\n", _fieldsBought.empty() ? "none" : _fieldsBought.c_str());
    std::printf("quests: %s\n", QuestLine().c_str());
    if (!_offersMet.empty()) std::printf("offers closed: %s\n", _offersMet.c_str());
    if (!_piggyBank.empty()) std::printf("piggy bank: %s\n", _piggyBank.c_str());
    if (!_slowLevels.empty())
      throw Error(Format("a level took a newcomer too long: level {}\n{}", _slowLevels, _table));
    // Over a few levels the share says little: one short level may see no order filled.
    const int first = std::max(OrdersLeadFrom, _startLevel);
    if (_level - first >= LevelsToJudgeOrders)
      if (const auto shortfall = _income.Shortfall(first)) throw Error(Format("{}:\n{}", *shortfall, _table));
    // Back where the farm is, after the last sale.
    LookAt(ItemsOf("field").at(0));
  }

private:
  bool HasReached() const { return FarmersLevel()->LevelCount() >= _level; }

  // Ends early once the level is reached, and leaves what it brings on the screen.
  void PlayRound() {
    MeetOffers();
    if (TheLessonWaitsForAClaim() || (_claimsQuests && AQuestWaitsForAClaim())) {
      ClaimFromTheQuestButton();
      Settle();
      // The quest popup waited under the gifts that the claim brought.
      if (IsShown("QuestPopupModel")) {
        Player::Tap("QuestPopupModel/Close");
        Player::Wait(800ms);
      }
    }
    Enlarge();
    SellSurplus();
    BuyBuildings();
    BuyFields();
    ClearTheMeadow();
    if (HasReached()) return;
    LookAt(ItemsOf("field").at(0));
    HarvestWhatIsRipe();
    if (HasReached()) return;
    Sow();
    for (const std::string& building : Buildings)
      for (const auto& item : ItemsOf(building))
        if (!HasReached()) item->Config()->HasStateConfig<YardStateConfig>() ? RunYard(item) : RunFactory(item);
    if (HasReached()) return;
    Cook();
    if (HasReached()) return;
    Engine::Current().Suspend(11min);
    Player::Wait(1100ms);
    MeetOffers();
    // The yards are looked at on the way to the fields.
    for (const auto& yard : ItemsOf("chicken_coop"))
      if (!HasReached()) RunYard(yard);
    for (const auto& yard : ItemsOf("cow_shed"))
      if (!HasReached()) RunYard(yard);
    if (HasReached()) return;
    Reap();
    // The harvest goes to the orders first, and the factories make what is left into more.
    if (!HasReached()) Sell();
  }

  // From a storage that is nearly full, sells through its popup's sale tooltip what no open order asks for, the
  // largest stacks first, until the storage is full enough.
  void SellSurplus() {
    for (const Storage& storage : Storages()) {
      const int capacity = Await(StorageUtility::GetCapacity(storage.Kind));
      for (int sale = 0; sale < 6; ++sale) {
        const int used = Await(StorageUtility::GetStoreCount(storage.Kind));
        if (sale == 0 ? used * 100 < capacity * NearlyFull : used * 100 <= capacity * FullEnough) break;
        // The cells of the popup, largest stack first, as the popup lays them out.
        ConsumableCounts stored = Await(ConsumableUtility::GetAvailableConsumables(storage.Kind));
        std::erase_if(stored, [](const ConsumableCount& goods) { return goods.Count == 0; });
        Sort(stored, [](const ConsumableCount& goods) { return -int64_t{goods.Count}; });
        const auto spare = [](const ConsumableCount& goods) { return goods.Count - Wanted(goods.Uid) - KeptForUse; };
        const auto surplus = std::ranges::max_element(
            stored, [&](const ConsumableCount& a, const ConsumableCount& b) { return spare(a) < spare(b); });
        if (surplus == stored.end() || spare(*surplus) < 2) break;
        const int cell = static_cast<int>(surplus - stored.begin()) + 1;
        const int half = surplus->Count / 2;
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
        if (_sales.empty()) _journey.TakeScreenshot("sale");
        Player::Tap("NewMarketTooltipModel/Sell");
        Player::Wait(800ms);
        const int left = Await(StorageUtility::GetStoreCount(storage.Kind));
        _sales += Format("{}{} {} from the {} at level {}", _sales.empty() ? "" : ", ", used - left, surplus->Uid,
                         storage.Uid, FarmersLevel()->LevelCount());
        if (IsShown("Enlarge")) Player::Tap("Close");
        Player::Wait(500ms);
        if (left >= used) throw Error(Format("the sale tooltip sold no {} from the {}", surplus->Uid, storage.Uid));
      }
    }
  }

  // A round that ended at the level it was played to, before its harvest, leaves ripe fields behind; a crop that grows
  // longer than a round is waited for, as a newcomer comes back once it is ripe.
  void HarvestWhatIsRipe() {
    for (const auto& field : ItemsOf("field"))
      for (const Ref<Contract>& contract : field->Model()->Contracts())
        if (contract && contract->IsProcessing() && contract->Timestamp() > ITimeService::Now()) {
          Engine::Current().Suspend(contract->Timestamp() - ITimeService::Now() + 2s);
          Player::Wait(1100ms);
        }
    Reap();
  }

  static bool IsRipe(const ILocationItemModel& field) {
    return std::ranges::any_of(field.Contracts(),
                               [](const Ref<Contract>& contract) { return contract && contract->IsCompleted(); });
  }

  static bool IsBare(const ILocationItemModel& field) {
    return std::ranges::none_of(field.Contracts(), [](const Ref<Contract>& contract) {
      return contract && (contract->IsProcessing() || contract->IsCompleted());
    });
  }

  // The numbers of the town's fields, counted from 1, that are so.
  static std::vector<int> FieldNumbers(bool (*is)(const ILocationItemModel&)) {
    std::vector<int> numbers;
    const LocationItems fields = ItemsOf("field");
    for (size_t number = 1; number <= fields.size(); ++number)
      if (is(*fields[number - 1]->Model())) numbers.push_back(static_cast<int>(number));
    return numbers;
  }

  // Goes over those of the fields that are still so, a few at a time: the first of them and the others that show with
  // it on the screen. A drag from one field to the next may pass over others on its way, and tends them too. Stops
  // when `afterEach` says so.
  static void SweepInGroups(const std::string& tool, std::vector<int> numbers, bool (*is)(const ILocationItemModel&),
                            const auto& afterEach) {
    const LocationItems fields = ItemsOf("field");
    for (int group = 0; group < 20; ++group) {
      std::erase_if(numbers, [&](int number) { return !is(*fields.at(number - 1)->Model()); });
      if (numbers.empty()) return;
      LookAt(fields.at(numbers.front() - 1));
      Player::Reach(FieldTarget(numbers.front()));
      std::vector<int> shown{numbers.front()};
      for (const int number : numbers | std::views::drop(1))
        if (shown.size() < FieldsAtATime && LookFor(FieldTarget(number)).Obstacle.empty()) shown.push_back(number);
      SweepFields(tool, shown);
      std::erase_if(numbers, [&](int number) { return Contains(shown, number); });
      if (!afterEach()) return;
    }
  }

  // Cuts every ripe field, and collects what the harvest brings. One that finds no room fails the play.
  void Reap() {
    SweepInGroups("SickleBubble/Slot", FieldNumbers(IsRipe), IsRipe, [this] {
      Player::Wait(1s);
      if (IsShown("StorageUpgradeBottomPopupModel")) {
        _journey.TakeScreenshot("full");
        throw Error(
            Format("a harvest found no room at level {}: {}\n{}", FarmersLevel()->LevelCount(), StorageLine(), _table));
      }
      Settle();
      return !HasReached();
    });
  }

  // Sows the bare fields: with the crop named, or all with the newest unlocked; otherwise what the open orders lack
  // goes first, on as many fields as its harvest needs, and the rest grow the scarcest in the silo.
  void Sow() {
    const std::vector<std::string> crops = Crops();
    const auto seed = [&](const std::string& crop) {
      return Format("Seed#{}", std::ranges::find(crops, crop) - crops.begin() + 1);
    };
    std::vector<std::string> unlocked;
    std::ranges::copy_if(crops, std::back_inserter(unlocked), IsUnlocked);
    const std::vector<int> bare = FieldNumbers(IsBare);
    const auto sow = [&](const std::string& crop, std::span<const int> fields) {
      SweepInGroups(seed(crop), {fields.begin(), fields.end()}, IsBare, [] { return true; });
    };
    if (_sowing != "newest" && !_sowing.empty()) return SweepInGroups(_sowing, bare, IsBare, [] { return true; });
    if (_sowing == "newest") return sow(unlocked.back(), bare);

    std::vector<std::pair<std::string, int>> lacking;
    for (const auto& [uid, count] : Lacking())
      if (Contains(unlocked, uid)) lacking.emplace_back(uid, count);
    Sort(lacking, [](const auto& crop) { return -crop.second; });
    std::span<const int> left = bare;
    for (const auto& [crop, count] : lacking | std::views::take(3)) {
      const size_t fields = std::min<size_t>(left.size(), (count + YieldOf(crop) - 1) / YieldOf(crop));
      sow(crop, left.first(fields));
      left = left.subspan(fields);
    }
    // Of crops held alike, the newer.
    std::string scarcest = unlocked.front();
    for (const std::string& crop : unlocked)
      if (Count(crop) <= Count(scarcest)) scarcest = crop;
    if (!left.empty()) sow(scarcest, left);
  }

  // How many of the crop a field gives.
  static int YieldOf(const std::string& crop) {
    for (const auto& attachment :
         Assets::Load<ContractConfig>("Contracts/" + crop)->GetAttachmentContainer()->GetAttachments())
      if (const auto goods = As<IItemConsumableAttachment>(attachment);
          goods && goods->GetItemConsumableConfig() && goods->GetItemConsumableConfig()->Uid() == crop)
        return std::max(1, goods->Count());
    return 1;
  }

  void Enlarge() {
    for (const Storage& storage : Storages()) {
      while (CanEnlarge(storage.Kind)) {
        const int capacity = Await(StorageUtility::GetCapacity(storage.Kind));
        LookAt(ItemsOf(storage.Uid).at(0));
        Player::Tap(Format("item:{}", storage.Uid));
        Player::Tap("Enlarge");
        Player::Tap("Upgrade");
        Player::ExpectNo("Materials");
        Player::Wait(500ms);
        if (Await(StorageUtility::GetCapacity(storage.Kind)) <= capacity)
          throw Error(Format("the {} has not grown with its materials", storage.Uid));
      }
    }
  }

  void BuyBuildings() {
    const auto shop = LocationItemsUtility::Provider()->TryGetModule<IShopItemsModule>();
    for (const std::string& building : Buildings) {
      const auto entry = shop->GetShopItemInfo(building);
      if (!entry || !ItemsOf(building).empty() || entry->UnlockLevel() > FarmersLevel()->LevelCount()) continue;
      const ConsumableInfo price = entry->GetItemPrice(FarmersLevel()->LevelCount(), 0);
      if (Count(price.ItemConsumableConfig->Uid()) < price.Count) continue;
      BuyFromTheShop(*shop, building);
    }
  }

  // As many fields as the shop allows at this level, once the buildings offered so far stand, while the coins pay
  // for each and keep what the market needs. Each must land on free ground that the screen shows.
  void BuyFields() {
    const auto shop = LocationItemsUtility::Provider()->TryGetModule<IShopItemsModule>();
    const auto entry = shop->GetShopItemInfo("field");
    const int level = FarmersLevel()->LevelCount();
    if (!entry || std::ranges::any_of(Buildings, [&](const std::string& building) {
          const auto offered = shop->GetShopItemInfo(building);
          return offered && offered->UnlockLevel() <= level && ItemsOf(building).empty();
        }))
      return;
    const int standing = static_cast<int>(ItemsOf("field").size());
    int copies = 0;
    for (int coins = Count("coin"); standing + copies < entry->GetMaxItemQuantity(level); ++copies) {
      coins -= entry->GetItemPrice(level, standing + copies).Count;
      if (coins < CoinsKeptAtTheMarket) break;
    }
    if (copies == 0) return;
    BuyFromTheShop(*shop, "field", copies);
    const int bought = static_cast<int>(ItemsOf("field").size()) - standing;
    _fieldsBought += Format("{}{} at level {}", _fieldsBought.empty() ? "" : ", ", bought, level);
    if (bought < copies) throw Error(Format("the shop placed {} of {} fields", bought, copies));
  }

  // Finds the entry in its tab of the shop, and places as many copies as it is told where the shop offers them: each
  // where the screen shows it, and on free ground, or the placing bar's tick does nothing. Refuses the copies after.
  static void BuyFromTheShop(const IShopItemsModule& shop, const std::string& uid, int copies = 1) {
    const std::string name = '"' + LocalizationUtility::Localize(Format("town_item.{}.name", uid)) + '"';
    Player::Tap("TownScreen/Shop");
    Player::Tap(Format("ShopPopupModel/{}", TabOf(shop, uid)));
    // From the top of the list down, as far as the entry.
    for (int scroll = 0; scroll < 3; ++scroll) Player::Drag({"300,250", "300,650"});
    for (int scroll = 0; scroll < 6 && !IsShown(name); ++scroll) {
      Player::Wait(1s);
      if (!IsShown(name)) Player::Drag({"300,600", "300,300"});
    }
    Player::Wait(1s);
    Player::Tap(name);
    for (int copy = 0; copy < copies; ++copy) {
      const size_t standing = ItemsOf(uid).size();
      Player::Wait(1s);
      const Sighting placing = LookFor("Mover");
      if (!placing.IsVisible) throw Error(Format("the shop offers a {} that {}", uid, placing.Obstacle));
      Player::Tap("Yes");
      Player::Wait(1s);
      if (ItemsOf(uid).size() == standing) throw Error(Format("the shop offers a {} where it cannot stand", uid));
    }
    if (IsShown("ShopConfirmPlacePopupModel/No")) Player::Tap("ShopConfirmPlacePopupModel/No");
    Player::Wait(1s);
  }

  // Taps the bushes, uses the tools and keys at hand on stumps, stones and the meadow's chests, rebuilds a cottage that
  // it can pay for, and buys the thicket once it holds twice its price. Whatever would give materials waits while the
  // barn is nearly full.
  void ClearTheMeadow() {
    if (!_clearsTheMeadow) return;
    for (const auto& bush : ItemsOf("bush")) {
      if (HasReached()) return;
      Use(bush, "");
    }
    const StorageKind barn = Global::Config::Kind::ProductsStorage();
    const bool barnHasRoom = Await(StorageUtility::GetCapacity(barn)) - Await(StorageUtility::GetStoreCount(barn)) > 10;
    for (const auto& [uid, tool] : {std::pair{"stump", "axe"}, {"stone", "pickaxe"}, {"boulder", "pickaxe"}})
      for (const auto& obstacle : ItemsOf(uid))
        if (!HasReached() && barnHasRoom && Count(tool) > 0) Use(obstacle, "DestroyableBubbleModel/Slot");
    // The sea chests that the tide brings now and then are left for the orders to lead the income.
    for (const char* uid : {"wooden_chest", "iron_chest"})
      for (const auto& chest : ItemsOf(uid)) {
        const auto state = As<ChestState>(chest->ActiveState());
        if (!HasReached() && state && Count("chest_key") >= state->CostKeyCount()) Use(chest, "UnlockBubbleModel/Key");
      }
    for (const auto& cottage : ItemsOf("tumbledown_cottage")) {
      const auto state = As<RepairItemState>(cottage->ActiveState());
      if (!HasReached() && state && HasAll(state->Requirements())) Use(cottage, "Confirm");
    }
    for (const auto& thicket : ItemsOf("northern_thicket"))
      if (!HasReached() && Count("coin") >= 1200) Use(thicket, "Confirm");
  }

  // Taps the item, and then what it shows; the rewards that come are collected.
  void Use(const Ref<ILocationItem>& item, const std::string& then) {
    if (HasLeftTheMap(*item)) return;
    LookAt(item);
    const std::string target = Format("item:{}", item->Model()->Uid());
    if (!LookFor(target).Obstacle.empty()) return;  // Under a bubble, or off the screen: another round.
    Player::Tap(target);
    Player::Wait(600ms);
    if (!then.empty() && IsShown(then))
      Player::Tap(then);
    else if (IsShown("Veil"))
      Player::Back();  // Whatever else opened, such as a neighbour's popup.
    Player::Wait(2s);
    Settle();
  }

  // Collects, buys animals while the coins stay plentiful, and feeds them.
  void RunYard(const Ref<ILocationItem>& yard) {
    LookAt(yard);
    const auto open = [&] {
      for (int tap = 0; tap < 3 && !IsShown("YardBubbleModel"); ++tap) {
        Player::Tap(Format("item:{}", yard->Model()->Uid()));
        Player::Wait(600ms);
      }
      return IsShown("YardBubbleModel");
    };
    if (!open()) return;
    for (int tap = 0; tap < 5 && !HasReached() && IsShown("YardBubbleModel/Collect"); ++tap) {
      Player::Tap("YardBubbleModel/Collect");
      Player::Wait(300ms);
      Settle();
    }
    if (HasReached() || !open()) return;
    for (auto [animals, room] = AnimalsInYard(); animals < room && Count("coin") > 500; ++animals) {
      Player::Tap("YardBubbleModel/Animal");
      Player::Wait(300ms);
    }
    Player::Tap("YardBubbleModel/Feed");
    Player::Wait(500ms);
    Player::Back();
    Player::Wait(300ms);
  }

  // One more place in the open factory's queue a round, for diamonds, while they last beyond a reserve.
  static void BuyAQueuePlace(const Ref<ILocationItem>& factory) {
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
    if (!IsShown("FactoryBubbleModel")) Player::Tap(Format("item:{}", factory->Model()->Uid()));
    Player::Wait(600ms);
  }

  // Takes what is ready, then fills the free places of the queue, least-held product first, but none that is plentiful.
  void RunFactory(const Ref<ILocationItem>& factory) {
    const std::vector<std::string> recipes = RecipesOf(factory);
    LookAt(factory);
    for (int tap = 0; tap < 4 && !HasReached() && !IsShown("FactoryBubbleModel"); ++tap) {
      Player::Tap(Format("item:{}", factory->Model()->Uid()));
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
    for (int started = 0; started < 6 && IsShown("FactoryBubbleModel"); ++started) {
      // What the orders lack comes first, also as a part of another product; the rest, least held first, only from
      // goods that no order needs, but for the feed of the animals.
      const auto lacking = [&](const std::string& recipe) { return lacks.contains(recipe); };
      std::string best;
      for (const std::string& recipe : recipes) {
        const auto& costs = Assets::Load<ContractConfig>("Contracts/" + recipe)->CostConsumableInfos;
        if (!IsUnlocked(recipe) || Count(recipe) >= EnoughOfAProduct || !HasAll(costs)) continue;
        if (!lacking(recipe) && !IsFeed(recipe) && !Spares(costs)) continue;
        if (best.empty() || (lacking(recipe) && !lacking(best)) ||
            (lacking(recipe) == lacking(best) && Count(recipe) < Count(best)))
          best = recipe;
      }
      if (best.empty()) break;
      Player::Tap(best);
      Player::Wait(400ms);
      if (IsShown("\"The queue is full!\"")) break;
    }
    // Back with nothing open would ask whether to leave the game.
    if (IsShown("FactoryBubbleModel")) Player::Back();
    Player::Wait(300ms);
  }

  void Cook() {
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

  // At the stall by the pier, the goods that the open orders lack, where a slot sells them for coins and the coins
  // stay plentiful.
  void BuyAtTheMarket() {
    const auto market = Session::Provider::TryGet<INewMarketProvider>();
    const LocationItems stalls = ItemsOf("market");
    if (!market || stalls.empty()) return;
    const std::map<std::string, int> lacking = Lacking();
    int coins = Count("coin");
    std::vector<int> cells;
    std::string goodsBought;
    const auto slots = market->Slots();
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

  void Sell() {
    BuyAtTheMarket();
    if (!HasReached()) SellAtThePier();
    if (!HasReached()) ServeTheTunnel();
    if (!HasReached()) ServeThePaddlers();
    if (!HasReached()) ServeTheBeach();
  }

  // A paddler who waits on the lagoon with an order whose goods are in store.
  void ServeThePaddlers() {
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
      if (!IsShown("CustomerOrderPopupModel/Send")) {
        ClosePopups();
        continue;
      }
      Player::Tap("CustomerOrderPopupModel/Send");
      Player::Wait(1500ms);
      Settle();
    }
  }

  // A beach customer: a tap pays an order that has been eaten and takes the chain gift; one that waits for an order
  // is served the first of its two whose goods are in store.
  void ServeTheBeach() {
    const auto orders = Session::Provider::TryGet<IOrdersProvider>();
    if (!orders) return;
    for (const auto& [uid, type] :
         {std::pair{"beach_guy", OrderType::BeachGuy}, std::pair{"beach_girl", OrderType::BeachGirl}}) {
      const LocationItems customers = ItemsOf(uid);
      if (customers.empty()) continue;
      const std::string& visit = customers.at(0)->Model()->SubState();
      const bool waits = visit == "ReadyOnBike" || visit == "ReadyOnChair";
      if (visit != "EatingDone" && visit != "Gift" && !waits) continue;
      std::vector<Ref<IOrder>> offered;
      for (const Ref<IOrder>& order : orders->GetOrders(type))
        if (order->State() != OrderState::Completed && offered.size() < 2) offered.push_back(order);
      const auto ready =
          std::ranges::find_if(offered, [](const Ref<IOrder>& order) { return OrderExtensions::CanComplete(order); });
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

  // The boat takes one order at a time: each trade waits for it to come back gilded, and a tap then brings the pay.
  void SellAtThePier() {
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
    CollectFromTheBoat();
    if (!HasReached()) SkipStaleOrders();
  }

  // An order that has waited for its goods for some rounds is skipped, as a player does, so that another comes.
  void SkipStaleOrders() {
    const auto orders = Session::Provider::TryGet<IOrdersProvider>();
    if (!orders) return;
    std::vector<Ref<IOrder>> boat = orders->GetOrders(OrderType::Boat);
    Sort(boat, [](const Ref<IOrder>& order) { return order->Position(); });
    std::map<std::string, int> waited;
    std::vector<int> stale;
    for (size_t slot = 0; slot < boat.size(); ++slot) {
      const Ref<IOrder>& order = boat[slot];
      if (order->State() != OrderState::Idle || !order->CanSkip() || OrderExtensions::CanComplete(order)) continue;
      const int rounds = waited[order->Id()] = _waitedRounds[order->Id()] + 1;
      if (rounds >= StaleRounds) stale.push_back(static_cast<int>(slot) + 1);
    }
    _waitedRounds = std::move(waited);
    for (const int slot : stale | std::views::take(3)) {
      OpenPier();
      if (!IsShown("PierPopupModel")) return;
      Player::Tap(Format("PierPopupModel/Body/Dock/Slots/Slot#{}", slot));
      Player::Wait(300ms);
      if (IsShown("PierPopupModel/Skip")) Player::Tap("PierPopupModel/Skip");
      Player::Wait(500ms);
    }
    ClosePopups();
  }

  // The first slot of the popup, in the boat's order, whose goods are all in store.
  static std::optional<int> ReadySlot() {
    const auto orders = Session::Provider::TryGet<IOrdersProvider>();
    if (!orders) return std::nullopt;
    std::vector<Ref<IOrder>> boat = orders->GetOrders(OrderType::Boat);
    Sort(boat, [](const Ref<IOrder>& order) { return order->Position(); });
    for (size_t slot = 0; slot < boat.size(); ++slot)
      if (boat[slot]->State() == OrderState::Idle && OrderExtensions::CanComplete(boat[slot])) return slot + 1;
    return std::nullopt;
  }

  static bool HasFilledOrders() {
    const auto orders = Session::Provider::TryGet<IOrdersProvider>();
    if (!orders) return false;
    return std::ranges::any_of(orders->GetOrders(OrderType::Boat),
                               [](const Ref<IOrder>& order) { return order->State() == OrderState::Completed; });
  }

  void OpenPier() {
    for (int tap = 0; tap < 3 && !IsShown("PierPopupModel"); ++tap) {
      if (!TapPier()) return;
      Player::Wait(800ms);
    }
  }

  // Taps the pier once nothing covers it any more; false when something still does.
  bool TapPier() {
    for (int wait = 0; wait < 5 && !LookFor("item:wooden_pier").Obstacle.empty(); ++wait) {
      ClosePopups();
      Player::Wait(500ms);
    }
    if (!LookFor("item:wooden_pier").Obstacle.empty()) return false;
    Player::Tap("item:wooden_pier");
    return true;
  }

  // A tap on the standing boat with filled orders brings their pay, and now and then the tool box.
  void CollectFromTheBoat() {
    for (int tap = 0; tap < 3 && HasFilledOrders() && !HasReached(); ++tap) {
      if (!TapPier()) return;
      Player::Wait(1500ms);
      OpenToolBox();
      Settle();
    }
  }

  // The waiting customer, when its goods are in store.
  void ServeTheTunnel() {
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

  void ClosePopups() {
    Player::Wait(300ms);
    for (int close = 0; close < 3; ++close) {
      if (IsShown("PierPopupModel/Close"))
        Player::Tap("PierPopupModel/Close");
      else if (IsShown("CustomerOrderPopupModel/Close"))
        Player::Tap("CustomerOrderPopupModel/Close");
      else if (IsShown("BeachOrderPopupModel/Close"))
        Player::Tap("BeachOrderPopupModel/Close");
      // The gift that a customer brings once its chain of orders is full.
      else if (IsShown("GiftPopup/Body/ButtonRow/Take"))
        Player::Tap("GiftPopup/Body/ButtonRow/Take");
      else
        break;
      Player::Wait(600ms);
    }
  }

  // Collects the rewards that have come. A request to rate the game is declined, but for the last level's.
  void Settle() {
    OpenToolBox();
    CollectRewards(_journey, [this](int level) {
      // The hours played so far, against which the piggy bank's hours gone can be read.
      _table += Format("level {:2}: {}, after {:.1f} hours\n", level, StorageLine(),
                       TotalSeconds(ITimeService::Now() - _playStart) / 3600);
      // The level the play began in may have been half played before.
      if (level - 1 > _startLevel && ITimeService::Now() - _levelStart > LongestLevel)
        _slowLevels += Format("{}{} took {:.1f} hours", _slowLevels.empty() ? "" : ", ", level - 1,
                              TotalSeconds(ITimeService::Now() - _levelStart) / 3600);
      _levelStart = ITimeService::Now();
    });
    if (!HasReached() && IsShown("RateUsPopupModel")) {
      Player::Back();
      Player::Wait(500ms);
    }
    MeetOffers();
  }

  // An offer that opens by itself is closed unbought, and its last chance left when the game asks: nothing on the
  // way up needs an offer. The piggy bank fills from the orders all the same, and must reach its minimum in time.
  void MeetOffers() {
    // Without offers there is nothing to meet, and the play keeps its pace.
    const auto offers = Session::Provider::TryGet<IOffersProvider>();
    if (!offers || offers->Offers().empty()) return;
    Player::Wait(300ms);
    if (_offersMet.empty() && !OpenOfferPopup().empty()) _journey.TakeScreenshot("offer");
    for (const std::string& popup : CloseOfferPopups())
      _offersMet += Format("{}{} at level {}", _offersMet.empty() ? "" : ", ", popup, FarmersLevel()->LevelCount());
    WatchThePiggyBank();
  }

  void WatchThePiggyBank() {
    const auto provider = Session::Provider::TryGet<IOffersProvider>();
    if (!provider || _piggyBankFilled) return;
    Ref<PiggyBankOffer> bank;
    for (const auto& [uid, offer] : provider->Offers())
      if (const auto piggyBank = As<PiggyBankOffer>(offer)) bank = piggyBank;
    if (!bank || bank->State() == OfferState::Idle) return;
    const int level = FarmersLevel()->LevelCount();
    if (!_piggyBankFrom) _piggyBankFrom = level;
    const auto hours = [](TimeSpan span) { return TotalSeconds(span) / 3600; };
    if (bank->CurrentHard() >= bank->MinHard() && bank->MinHard() > 0) {
      _piggyBankFilled = true;
      _piggyBank = Format("{} of {} to break it at level {} (from level {}), {:.1f} of its {:.0f} hours gone",
                          bank->CurrentHard(), bank->MinHard(), level, _piggyBankFrom,
                          hours(ITimeService::Now() - bank->StartTime()), hours(bank->Duration()));
    } else if (bank->State() != OfferState::Started) {
      throw Error(Format("the piggy bank ended at level {} with {} of the {} that break it", level, bank->CurrentHard(),
                         bank->MinHard()));
    } else {
      _piggyBank = Format("{} of {} at level {}, {:.1f} of its {:.0f} hours gone", bank->CurrentHard(), bank->MinHard(),
                          level, hours(ITimeService::Now() - bank->StartTime()), hours(bank->Duration()));
    }
  }

  Journey& _journey;
  int _level;
  std::string _sowing;
  std::string _table;         // The storages at each level, and where the last level's coins and experience came from.
  std::string _sales;         // What the sale tooltip sold, and when.
  std::string _bought;        // What the market sold, and when.
  std::string _fieldsBought;  // How many, and when.
  bool _clearsTheMeadow = false;
  bool _claimsQuests = false;  // Every quest as it is done, and not only the lesson's.
  IncomeTally _income;
  int _startLevel = 0;
  DateTime _playStart;
  DateTime _levelStart;
  std::string _slowLevels;                   // The whole levels that took longer than a newcomer should play for one.
  std::map<std::string, int> _waitedRounds;  // Of the boat's open orders whose goods are not in store.
  std::string _offersMet;                    // The offer popups closed, and at which level.
  std::string _piggyBank;                    // How far the piggy bank has filled.
  bool _piggyBankFilled = false;
  int _piggyBankFrom = 0;  // The level at which it was first seen running.
};

}  // namespace

JOURNEY_STEP(Farm, "farm") {
  const bool closedAds = Player::SetClosesAds(true);
  const ScopeGuard ads([closedAds] { Player::SetClosesAds(closedAds); });
  PlayTheLesson();
  CollectRewards(journey);
  const std::string seed = words.Target();
  words.Take("to level");
  for (const double level = words.Number(); FarmersLevel()->LevelCount() < level;) {
    const int experience = FarmersLevel()->TotalExperience();
    CloseOfferPopups();
    SweepFields(seed);
    Engine::Current().Suspend(11min);
    Player::Wait(1100ms);
    SweepFields("SickleBubble/Slot");
    Player::Wait(1s);
    CollectRewards(journey);
    if (FarmersLevel()->TotalExperience() == experience) throw Error("a round of the fields has brought no experience");
  }
}

JOURNEY_STEP(Play, "play to level") {
  const auto level = static_cast<int>(words.Number());
  std::string sowing;
  const bool clearsTheMeadow = words.Take("clearing the meadow");
  const bool claimsQuests = words.Take("claiming the quests");
  if (words.Take("sowing")) sowing = words.Take("the newest crop") ? "newest" : words.Target();
  const bool closedAds = Player::SetClosesAds(true);
  const ScopeGuard ads([closedAds] { Player::SetClosesAds(closedAds); });
  Newcomer(journey, level, sowing, clearsTheMeadow, claimsQuests).PlayRounds();
}

}  // namespace Tidewell
