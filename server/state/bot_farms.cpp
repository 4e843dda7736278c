#include "server/state/bot_farms.h"

#include <algorithm>
#include <functional>

#include "server/state/state_store.h"

namespace Tidewell {
namespace {

constexpr char TendedAt[] = "botTendedAt";

Json Contract(const std::string& uid, int64_t end) { return Json::Array({uid, end, true, false}); }

struct Cell {
  int Col;
  int Row;
};

// Cells of the town's map that a grown farm has cleared and built on.
const std::vector<Cell> FieldCells{{24, 23}, {24, 25}, {24, 27}, {26, 23}, {26, 25}, {26, 27}, {28, 23}, {28, 25},
                                   {28, 27}, {22, 26}, {22, 28}, {20, 30}, {28, 29}, {26, 29}, {30, 29}, {22, 30}};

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
  Json items = Json::Object();
  const auto put = [&](int id, const std::string& uid, Cell cell, Json extra = Json::Object()) {
    const char* const state = uid.ends_with("_tree") ? "growing" : "idle";
    Json item = Json::Object({{"uid", uid}, {"col", cell.Col}, {"row", cell.Row}, {"state", state}});
    for (const auto& member : extra.Members()) item.Set(member.Key, member.Value);
    items.Set(std::to_string(id), std::move(item));
  };

  static const std::vector<std::string> crops{"wheat", "corn", "carrot", "tomato"};
  const size_t fields = std::min(FieldCells.size(), static_cast<size_t>(6 + bot.Level / 3));
  for (size_t index = 0; index < fields; ++index) {
    const std::string& crop = crops[index % std::min<size_t>(crops.size(), 1 + bot.Level / 5)];
    // A third ripe, the rest at several stages of growth.
    const int64_t end = index % 3 == 0 ? at - 60 : at + 40 * static_cast<int64_t>(index + 1);
    put(100 + static_cast<int>(index), "field", FieldCells[index],
        Json::Object({{"maxContracts", 1}, {"contracts", Contract(crop, end)}}));
  }
  put(200, "silo", {24, 20});
  put(201, "barn", {27, 19});
  put(600, "cafeteria", {19, 27});
  put(1, "fountain", {20, 20});
  put(6, "cottage", {16, 22});
  put(12, "palm", {17, 18});
  put(402, "feed_mill", {31, 27},
      Json::Object({{"maxContracts", 2}, {"contracts", Contract("chicken_feed", at + 300)}}));
  Json hens = Json::Array(
      {Json::Object(
           {{"uid", "hen"}, {"col", 1}, {"row", 1}, {"state", "producing"}, {"contracts", Contract("egg", at + 600)}}),
       Json::Object(
           {{"uid", "hen"}, {"col", 2}, {"row", 1}, {"state", "producing"}, {"contracts", Contract("egg", at - 30)}}),
       Json::Object({{"uid", "hen"}, {"col", 1}, {"row", 2}, {"state", "idle"}})});
  put(500, "chicken_coop", {12, 33},
      Json::Object({{"maxContracts", 3}, {"contracts", Contract("egg", at + 600)}, {"subItems", hens}}));
  if (bot.Level >= 8) {
    put(400, "bakery", {31, 23}, Json::Object({{"maxContracts", 2}, {"contracts", Contract("bread", at + 900)}}));
    put(510, "apple_tree", {16, 33}, Json::Object({{"maxContracts", 1}, {"contracts", Contract("apple", at + 1200)}}));
  }
  if (bot.Level >= 12) {
    put(511, "cherry_tree", {18, 33}, Json::Object({{"maxContracts", 1}, {"contracts", Contract("cherry", at - 10)}}));
    put(401, "dairy", {31, 31}, Json::Object({{"maxContracts", 2}, {"contracts", Contract("butter", at + 450)}}));
  }
  put(900, "wooden_pier", {25, 15});
  put(910, "tunnel", {31, 19});
  put(702, "paddler", {15, 10});
  put(704, "beach_guy", {5, 16});
  for (int index = 0; index < bot.Level / 4; ++index) put(20 + index, "flower_bed", {19 + index % 3, 23 + index / 3});

  return Json::Object(
      {{"_id", bot.Id},
       {"firstName", bot.Name},
       {"consumables", Json::Object({{"level", std::min(bot.Level, TopLevel)}})},
       {TendedAt, at},
       {"locations", Json::Object({{"town", Json::Object({{"state", "started"}, {"location_items", items}})}})}});
}

void BotFarms::Seed(StateStore& store, DateTime now) {
  for (const Bot& bot : Bots()) {
    if (!store.Find("state", bot.Id)) {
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
