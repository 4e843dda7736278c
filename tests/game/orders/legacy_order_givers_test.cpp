/*
 * Loads a farm saved in the legacy layout and follows its order givers through load, save and
 * restart. The save is built as text, with some facts about the beach customers kept outside their
 * items. The test checks the loaded models and the written save, then restarts and requires both
 * to be unchanged.
 */
#include "base/text/format.h"
#include "game/profile/items/location_item_model.h"
#include "game/profile/items/order.h"
#include "tests/support/items_test.h"

namespace Tidewell {
namespace {

constexpr int64_t Far = 4102444800;

// A stored order in the legacy layout, for a customer, with an end far ahead.
std::string LegacyOrder(const std::string& customer, const std::string& wants) {
  // Doubled braces come out as single ones, and the triple ones leave a pair around the inserted
  // goods, giving for example "req":{"wheat":3}. The caller passes the goods as ready JSON members
  // without braces.
  return Format(R"({{"customer":"{0}","userLevel":4,"endTime":{1},"complete":false,"skipped":false,)"
                R"("req":{{{2}}},"gives":{{"coins":6,"exp":2}},"CanSkip":true,"gift":false}})",
                customer, Far, wants);
}

// A farm of an older version: every giver of orders in the legacy layout, the beach's customers with the metadata
// that older farms kept beside the items.
std::string OlderFarm() {
  // The pier and the boat are given the same two orders, in this order; the test relies on wheat
  // coming first and corn second.
  const std::string pierOrders = LegacyOrder("boat", R"("wheat":3)") + "," + LegacyOrder("boat", R"("corn":2)");
  return Format(R"({{"consumables":{{"level":12,"wheat":5}},"quests":{{"closed":["main:10_paddler"]}},
    "beach_guy":{{"feedTime":{0},"currentOrderIndex":1,"coins":40,"exp":8}},
    "beach_girl":{{"returnTime":{1},"currentOrderIndex":0}},
    "locations":{{"town":{{"state":"started","location_items":{{
      "900":{{"uid":"wooden_pier","col":22,"row":14,"state":"idle","orders":[{2}]}},
      "901":{{"uid":"boat","col":24,"row":12,"state":"idle","orders":[{2}]}},
      "910":{{"uid":"tunnel","col":31,"row":19,"state":"idle","orders":[{3}]}},
      "702":{{"uid":"paddler","col":24,"row":10,"state":"idle","orders":[{4}]}},
      "704":{{"uid":"beach_guy","col":5,"row":16,"state":"on_deck_chair"}},
      "705":{{"uid":"beach_girl","col":7,"row":16,"state":"away"}}}}}}}}}})",
                Far - 3000, Far, pierOrders, LegacyOrder("tunnel_car", R"("bread":1)"),
                LegacyOrder("paddler", R"("milk":1)"));
}

class LegacyOrderGiversTest : public ItemsTest {
protected:
  // The record as the loaded model gives it, whereas SavedItems reads the layout that was written
  // to the save. The two are compared separately, since a change in one need not show in the
  // other.
  static Json Current(const std::string& uid) { return Cast<LocationItemModel>(Item(uid)->Model())->ToJson(); }
  static Json CurrentRecords() {
    Json records = Json::Object();
    for (const char* uid : {"wooden_pier", "tunnel", "paddler", "beach_guy", "beach_girl"})
      records.Set(uid, Current(uid));
    return records;
  }
  Json SavedItems() { return SavedState()["locations"]["town"]["location_items"]; }
};

// An older farm's givers load into today's records, come back the same after a restart, and are written in the
// layout they were read from.
TEST_F(LegacyOrderGiversTest, AnOlderFarmsGiversSurviveARestartAndAreWrittenBackInTheirLayout) {
  StartWithState(OlderFarm());
  // The lines below fetch the girl's item directly, so the town must have her first.
  RunUntil([] { return !Items()->TryGetLocationItems("beach_girl").empty(); });
  RunFor(3s);

  const auto pier = Item("wooden_pier")->Model()->Orders();
  ASSERT_GE(pier.size(), 2u) << "the stored orders first, then those of the level";
  EXPECT_EQ(pier.at(0)->Req.at("wheat"), 3);
  EXPECT_EQ(pier.at(1)->Req.at("corn"), 2);
  // The stored orders all came with the end Far. The pier drops it to 0, while the tunnel's order
  // below keeps it.
  for (const auto& order : pier) EXPECT_EQ(order->EndTime, 0) << "a pier's open order has no end of its own";
  const auto tunnel = Item("tunnel")->Model()->Orders();
  ASSERT_GE(tunnel.size(), 1u);
  EXPECT_EQ(tunnel.at(0)->Customer, "tunnel_car");
  EXPECT_EQ(tunnel.at(0)->EndTime, Far);
  const auto paddler = Item("paddler")->Model()->Orders();
  ASSERT_GE(paddler.size(), 1u);
  EXPECT_EQ(paddler.at(0)->Req.at("milk"), 1);
  EXPECT_TRUE(paddler.at(0)->CanSkip) << "the paddler's quest is over";
  EXPECT_EQ(Item("beach_guy")->Model()->SubState(), "Eating");
  // Eating lasts 3600 seconds from the stored feedTime, so a meal begun at Far - 3000 ends at Far
  // + 600.
  EXPECT_EQ(Item("beach_guy")->Model()->Orders().at(0)->EndTime, Far - 3000 + 3600);
  EXPECT_EQ(Item("beach_girl")->Model()->SubState(), "WaitingForCustomer");
  // What stood outside the items has been taken into the two records, so the old entries must be
  // gone.
  EXPECT_FALSE(Pipe().IsPathExist("beach_guy"));
  EXPECT_FALSE(Pipe().IsPathExist("beach_girl"));

  // Both snapshots are taken before the restart, as the comparisons at the end need them.
  const Json before = CurrentRecords();
  const Json written = SavedItems();
  for (const char* id : {"900", "910", "702", "704", "705"}) {
    SCOPED_TRACE(id);
    const Json& record = written[id];
    ASSERT_TRUE(record.IsObject());
    EXPECT_TRUE(record["orders"].IsArray());
    // The legacy layout names the pay "coins" where today's records say "coin", so the key tells
    // which layout was written.
    const Json& gives = record["orders"].Items().at(0)["gives"];
    EXPECT_TRUE(gives.Contains("coins") && !gives.Contains("coin")) << "orders in the legacy layout";
    EXPECT_FALSE(record.Contains("endTime")) << "the end is the legacy build time";
  }
  EXPECT_EQ(written["704"].Get<std::string>("subState"), "Eating");
  EXPECT_EQ(written["705"].Get<std::string>("subState"), "WaitingForCustomer");

  SaveAndRestart();
  RunUntil([] { return !Items()->TryGetLocationItems("beach_girl").empty(); });
  RunFor(3s);
  EXPECT_EQ(CurrentRecords(), before) << "nothing changed over the restart";
  EXPECT_EQ(SavedItems(), written) << "and it is written back the same";
}

}  // namespace
}  // namespace Tidewell
