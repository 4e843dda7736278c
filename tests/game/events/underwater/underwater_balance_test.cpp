#include <gtest/gtest.h>

#include <map>
#include <queue>
#include <string>
#include <vector>

#include "base/json/json.h"
#include "tools/pack_builder/content_files.h"

namespace Tidewell {
namespace {

constexpr char Catalog[] = "location/underwater/underwater_1/catalog.underwater_1/";
constexpr char Oxygen[] = "Consumables/oxygen";

// What the Pearl Deep's maps ask of a diver, read from the starter content: the cheapest way from the start to the
// wreck (each obstacle met pays its oxygen once, the wreck's included) and what clearing everything costs net of the
// oxygen the map hands back for certain (air pockets, the locked chest). Bottles give oxygen only by chance and are
// left out.
class UnderwaterBalance : public ::testing::Test {
protected:
  struct Obstacle {
    int Width = 1;
    int Height = 1;
    int Cost = -1;  // -1: the item asks for something other than oxygen and bars the way
    int Gives = 0;
  };

  struct Figures {
    int Cheapest = -1;
    int WholeMap = 0;
  };

  static const ContentFiles& Content() {
    static const ContentFiles content = ReadContentFolder("content");
    return content;
  }

  static Json Read(const std::string& path) {
    return Json::Parse(Content().at(std::string(Catalog) + path), Json::Syntax::WithComments);
  }

  static int OxygenIn(const Json& attachments) {
    int oxygen = 0;
    for (const Json& attachment : attachments.Items())
      if (attachment.Get<std::string>("_consumableConfig") == Oxygen) oxygen += attachment.Get<int>("_count");
    return oxygen;
  }

  static Obstacle ObstacleOf(const std::string& uid) {
    const Json config = Read("LocationItems/" + uid + ".json");
    Obstacle obstacle;
    if (const Json* dimensions = config["_visualSettings"].Find("_dimensions")) {
      obstacle.Width = dimensions->Items()[0].As<int>();
      obstacle.Height = dimensions->Items()[1].As<int>();
    }
    for (const Json& state : config["_stateConfigs"].Items()) {
      const Json* price = state.Find("_consumableInfo");
      if (!price || price->Get<std::string>("ItemConsumableConfig") != Oxygen) continue;
      obstacle.Cost = price->Get<int>("Count");
      if (const Json* container = state.Find("_attachmentContainer"))
        obstacle.Gives = OxygenIn((*container)["_attachments"]);
    }
    // A bottle opens at a tap and lets the diver through.
    if (uid == "uw_bottle") obstacle.Cost = 0;
    return obstacle;
  }

  static void CollectTilemaps(const Json& node, std::map<std::string, std::vector<std::string>>& tilemaps) {
    for (const Json& component : node["components"].Items())
      if (component.Get<std::string>("$type") == "Tilemap") {
        std::vector<std::string>& rows = tilemaps[node.Get<std::string>("name")];
        for (const Json& row : component["_rows"].Items()) rows.push_back(row.As<std::string>());
      }
    if (const Json* children = node.Find("children"))
      for (const Json& child : children->Items()) CollectTilemaps(child, tilemaps);
  }

  static Figures Measure(const std::string& map) {
    std::map<std::string, std::vector<std::string>> tilemaps;
    CollectTilemaps(Read("Underwater/" + map + ".json"), tilemaps);
    const std::vector<std::string>& locked = tilemaps.at("LockedTiles");
    const std::vector<std::string>& sea = tilemaps.at("MapTiles");
    const int rows = static_cast<int>(locked.size());
    const int columns = static_cast<int>(locked.front().size());

    // Which item stands on each cell, and what it asks.
    std::vector<int> itemAt(static_cast<size_t>(rows * columns), -1);
    std::vector<Obstacle> items;
    std::vector<bool> wreck;
    std::map<std::string, Obstacle> byUid;
    Figures figures;
    for (const Json& info : Read("Underwater/" + map + "Items.json")["_locationItemInfos"].Items()) {
      const std::string uid = info.Get<std::string>("Uid");
      if (!byUid.contains(uid)) byUid[uid] = ObstacleOf(uid);
      const Obstacle& obstacle = byUid[uid];
      const int index = static_cast<int>(items.size());
      items.push_back(obstacle);
      wreck.push_back(uid == "uw_wreck");
      for (int dx = 0; dx < obstacle.Width; ++dx)
        for (int dy = 0; dy < obstacle.Height; ++dy) {
          const int column = info.Get<int>("Column") + dx;
          const int row = info.Get<int>("Row") + dy;
          EXPECT_TRUE(row < rows && column < columns && locked[row][column] == '.') << map << ": " << uid << " in rock";
          EXPECT_EQ(itemAt[row * columns + column], -1) << map << ": " << uid << " over another item";
          if (row < rows && column < columns) itemAt[row * columns + column] = index;
        }
      if (obstacle.Cost > 0) figures.WholeMap += obstacle.Cost - obstacle.Gives;
      if (const Json* data = info.Find("Data"))
        for (const Json& entry : data->Items())
          if (entry.Get<std::string>("$type") == "DataGive")
            for (const Json& given : entry["_items"].Items())
              if (given.Get<std::string>("_uid") == "oxygen") figures.WholeMap -= given.Get<int>("_count");
    }

    // Cheapest way: cells cost nothing to cross, except the first cell of an obstacle, which costs its oxygen.
    const std::vector<std::string>& start = tilemaps.at("StartPosTiles");
    std::vector<int> best(itemAt.size(), INT32_MAX);
    using Entry = std::pair<int, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    for (int cell = 0; cell < rows * columns; ++cell)
      if (start[cell / columns][cell % columns] != '.') open.emplace(best[cell] = 0, cell);
    while (!open.empty()) {
      const auto [cost, cell] = open.top();
      open.pop();
      if (cost > best[cell]) continue;
      const int here = itemAt[cell];
      if (here >= 0 && wreck[here]) {
        figures.Cheapest = cost;
        break;
      }
      const int column = cell % columns, row = cell / columns;
      for (const auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        const int x = column + dx, y = row + dy;
        if (x < 0 || y < 0 || x >= columns || y >= rows || locked[y][x] != '.' || sea[y][x] == '.') continue;
        const int next = y * columns + x;
        const int item = itemAt[next];
        if (item >= 0 && items[item].Cost < 0) continue;
        const int step = item >= 0 && item != here ? items[item].Cost : 0;
        if (cost + step < best[next]) open.emplace(best[next] = cost + step, next);
      }
    }
    return figures;
  }
};

// Each gully asks about 150 oxygen of the cheapest dive to the wreck and about 260 to clear whole.
TEST_F(UnderwaterBalance, EachMapAsksAboutOneHundredFiftyToTheWreckAndTwoHundredSixtyWhole) {
  for (const std::string map : {"PearlReef", "CoralGully", "DarkTrench"}) {
    const Figures figures = Measure(map);
    EXPECT_GE(figures.Cheapest, 140) << map;
    EXPECT_LE(figures.Cheapest, 160) << map;
    EXPECT_GE(figures.WholeMap, 245) << map;
    EXPECT_LE(figures.WholeMap, 275) << map;
  }
}

}  // namespace
}  // namespace Tidewell
