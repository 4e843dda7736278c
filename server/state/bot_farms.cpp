#include "server/state/bot_farms.h"

#include <algorithm>
#include <functional>

#include "server/state/state_store.h"

namespace Tidewell {
namespace {

constexpr char TendedAt[] = "botTendedAt";
// Which way of laying out a farm made it; a farm laid out by an older build is made again.
constexpr char LayoutKey[] = "botLayout";
constexpr int Layout = 2;

Json Contract(const std::string& uid, int64_t end) { return Json::Array({uid, end, true, false}); }

struct Cell {
  int Col;
  int Row;
};

// Cells of the town's map that a grown farm has cleared and built on.
const std::vector<Cell> FieldCells{{24, 23}, {24, 25}, {24, 27}, {26, 23}, {26, 25}, {26, 27}, {28, 23}, {28, 25},
                                   {28, 27}, {26, 29}, {28, 29}, {24, 33}, {26, 33}, {28, 33}, {24, 35}, {26, 35}};

// Each placement: the level from which a farm has it, the item's uid, and the cell of its corner.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wc23-extensions"
constexpr char GROUNDS[] = {
#embed "bot_farm_grounds.json"
    , 0};
#pragma clang diagnostic pop

struct Placed {
  int FromLevel;
  std::string Uid;
  Cell At;
};

const std::vector<Placed>& Grounds() {
  static const std::vector<Placed> grounds = [] {
    std::vector<Placed> list;
    for (const Json& entry : Json::Parse(GROUNDS).Items()) {
      const auto& fields = entry.Items();
      list.push_back({fields.at(0).As<int>(), fields.at(1).String(), {fields.at(2).As<int>(), fields.at(3).As<int>()}});
    }
    return list;
  }();
  return grounds;
}

// A yard with its animals: the first at work, the second done, the last waiting to be fed.
Json Yard(const std::string& animal, const std::string& product, int count, int64_t at) {
  Json animals = Json::Array();
  for (int index = 0; index < count; ++index) {
    Json one = Json::Object({{"uid", animal}, {"col", 1 + index % 2}, {"row", 1 + index / 2}});
    if (index + 1 == count && count > 1) {
      one.Set("state", "idle");
    } else {
      one.Set("state", "producing");
      one.Set("contracts", Contract(product, index == 1 ? at - 30 : at + 600 + 120 * index));
    }
    animals.Add(std::move(one));
  }
  return Json::Object({{"maxContracts", count}, {"contracts", Contract(product, at + 600)}, {"subItems", animals}});
}

// Each contract's end, or its list of contracts' ends, through `visit`.
void ForEachContractEnd(Json& items, const std::function<void(Json& end)>& visit) {
  if (!items.IsObject()) return;
  std::vector<std::string> ids;
  for (const auto& member : items.Members()) ids.push_back(member.Key);
  for (const std::string& id : ids) {
    Json* item = items.Find(id);
    if (!item || !item->IsObject()) continue;
    if (Json* contract = item->Find("contracts"); contract && contract->IsArray() && contract->Size() >= 2)
      visit(contract->Items()[1]);
    if (Json* sub = item->Find("subItems"); sub && sub->IsArray())
      for (Json& animal : sub->Items())
        if (Json* contract = animal.Find("contracts"); contract && contract->IsArray() && contract->Size() >= 2)
          visit(contract->Items()[1]);
  }
}

}  // namespace

const std::vector<BotFarms::Bot>& BotFarms::Bots() {
  // From a newcomer's level to the game's top one, which the last of them have reached.
  static const std::vector<Bot> bots = [] {
    std::vector<Bot> list{{"7700000000000001", "Mara", 4},  {"7700000000000002", "Tobin", 8},
                          {"7700000000000003", "Ilse", 12}, {"7700000000000004", "Ravi", 17},
                          {"7700000000000005", "Noor", 23}, {"7700000000000006", "Odo", 30}};
    for (Bot& bot : list) bot.Level = std::min(bot.Level, TopLevel);
    return list;
  }();
  return bots;
}

bool BotFarms::KeepWithinLevels(Json& document) {
  Json* const consumables = document.IsObject() ? document.Find("consumables") : nullptr;
  const Json* const level = consumables ? consumables->Find("level") : nullptr;
  if (!level || !level->IsNumber() || level->As<int64_t>() <= TopLevel) return false;
  consumables->Set("level", TopLevel);
  return true;
}

bool BotFarms::IsBot(const std::string& player) {
  return std::ranges::any_of(Bots(), [&](const Bot& bot) { return bot.Id == player; });
}

Json BotFarms::Farm(const Bot& bot, DateTime now) {
  const int64_t at = now.UnixSeconds();
  const int level = std::min(bot.Level, TopLevel);
  Json items = Json::Object();
  int nextId = 100;  // The fields come first, from 100 on.
  const auto put = [&](const std::string& uid, Cell cell, Json extra = Json::Object()) {
    const char* const state = uid.ends_with("_tree") ? "growing" : "idle";
    Json item = Json::Object({{"uid", uid}, {"col", cell.Col}, {"row", cell.Row}, {"state", state}});
    for (const auto& member : extra.Members()) item.Set(member.Key, member.Value);
    items.Set(std::to_string(nextId++), std::move(item));
  };
  // One crop or fruit, ripe `seconds` from now, or that long ago.
  const auto sown = [at](const std::string& crop, int64_t seconds) {
    return Json::Object({{"maxContracts", 1}, {"contracts", Contract(crop, at + seconds)}});
  };
  const auto producing = [at](const std::string& contract, int64_t seconds) {
    return Json::Object({{"maxContracts", 2}, {"contracts", Contract(contract, at + seconds)}});
  };

  static const std::vector<std::string> crops{"wheat", "corn", "carrot", "tomato"};
  const size_t fields = std::min(FieldCells.size(), static_cast<size_t>(6 + level * 2 / 3));
  for (size_t index = 0; index < fields; ++index) {
    const std::string& crop = crops[index % std::min<size_t>(crops.size(), 1 + level / 5)];
    // A third ripe, the rest at several stages of growth.
    const int64_t end = index % 3 == 0 ? at - 60 : at + 40 * static_cast<int64_t>(index + 1);
    put("field", FieldCells[index], sown(crop, end - at));
  }

  // What every farm has from its first days: storage, the cafeteria, the first factory and coop, the ways to the sea.
  put("silo", {24, 20});
  put("barn", {27, 19});
  put("cafeteria", {19, 27});
  put("fountain", {20, 20});
  put("cottage", {16, 22});
  put("palm", {17, 18});
  put("feed_mill", {31, 27}, producing("chicken_feed", 300));
  put("bakery", {31, 23}, producing("bread", 900));
  put("chicken_coop", {12, 33}, Yard("hen", "egg", 3, at));
  put("wooden_pier", {25, 15});
  put("tunnel", {31, 19});
  put("paddler", {15, 10});
  put("beach_guy", {5, 16});
  for (int index = 0; index < std::min(level / 4 + 1, 5); ++index) put("flower_bed", {19 + index % 3, 23 + index / 3});

  // The rest of the island fills as the farm grows, in the order that the shop offers the buildings: first the trees,
  // a well and the benches, then the cows and the dairy, the auto factories, bees, a second coop and the rest.
  for (const Placed& placed : Grounds())
    if (level >= placed.FromLevel) put(placed.Uid, placed.At);
  if (level >= 4) {
    put("cow_shed", {22, 38}, Yard("cow", "milk", 3, at));
    put("dairy", {31, 31}, producing("butter", 450));
  }
  if (level >= 10) put("cow_shed", {27, 37}, Yard("cow", "milk", 4, at));
  if (level >= 6) put("cherry_tree", {12, 41}, sown("cherry", -10));
  if (level >= 12)
    for (const Cell cell : {Cell{18, 33}, Cell{19, 33}, Cell{18, 34}}) put("flower_bed", cell);
  if (level >= 3) put("apple_tree", {16, 33}, sown("apple", 1200));

  return Json::Object(
      {{"_id", bot.Id},
       {"firstName", bot.Name},
       {"consumables", Json::Object({{"level", level}})},
       {TendedAt, at},
       {LayoutKey, Layout},
       {"locations", Json::Object({{"town", Json::Object({{"state", "started"}, {"location_items", items}})}})}});
}

void BotFarms::Seed(StateStore& store, DateTime now) {
  for (const Bot& bot : Bots()) {
    const auto stored = store.Find("state", bot.Id);
    if (!stored || stored->Document.Get<int64_t>(LayoutKey, 1) < Layout) {
      store.Save("state", bot.Id, {.Document = Farm(bot, now)});
      continue;
    }
    store.Update("state", bot.Id, {}, [](StateStore::Record& farm) { return KeepWithinLevels(farm.Document); });
  }
}

bool BotFarms::Tend(Json& document, DateTime now) {
  Json* const locations = document.IsObject() ? document.Find("locations") : nullptr;
  Json* const town = locations ? locations->Find("town") : nullptr;
  Json* const locationItems = town ? town->Find("location_items") : nullptr;
  if (!locationItems) return false;

  const int64_t at = now.UnixSeconds();
  bool allRunOut = true;
  ForEachContractEnd(*locationItems,
                     [&](Json& end) { allRunOut = allRunOut && end.IsNumber() && end.As<int64_t>() <= at; });
  if (!allRunOut) return false;

  const int64_t shift = at - document.Get<int64_t>(TendedAt, at);
  ForEachContractEnd(*locationItems, [&](Json& end) {
    if (end.IsNumber()) end = Json(end.As<int64_t>() + shift);
  });
  document.Set(TendedAt, at);
  return true;
}

}  // namespace Tidewell
