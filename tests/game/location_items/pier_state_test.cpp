#include "base/text/format.h"
#include "engine/scene/scene_object.h"
#include "engine/world/sprite_renderer.h"
#include "game/core/global/global.h"
#include "game/core/scene/renderer_controller.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/states/state.h"
#include "game/location_items/views/view.h"
#include "game/orders/provider/i_orders_provider.h"
#include "tests/support/items_test.h"

namespace Tidewell {
namespace {

// A stored order of the boat that asks for so much wheat.
std::string WheatOrder(int wheat) {
  return Format(R"({{"customer":"boat_fisher","userLevel":1,"endTime":0,"complete":false,"skipped":false,)"
                R"("req":{{"wheat":{0}}},"gives":{{"coins":{0},"exp":1}},"CanSkip":true,"gift":false}})",
                wheat);
}

// A farm at a level with its pier, whose orders the legacy layout keeps in the record of the boat.
std::string FarmWithPier(int level, const std::string& pierOrders, const std::string& boatOrders) {
  return Format(R"({{"consumables":{{"level":{0}}},"locations":{{"town":{{"state":"started","location_items":{{)"
                R"("900":{{"uid":"wooden_pier","col":22,"row":14,"state":"idle","orders":[{1}]}},)"
                R"("901":{{"uid":"boat","col":24,"row":12,"state":"idle","orders":[{2}]}}}}}}}}}})",
                level, pierOrders, boatOrders);
}

class PierBoatRecordTest : public ItemsTest {
protected:
  static std::vector<int> WheatOfOrders() {
    std::vector<int> wheat;
    for (const auto& order : Session::Provider::Get<IOrdersProvider>()->GetOrders(OrderType::Boat))
      wheat.push_back(order->RequiredItems().empty() ? 0 : order->RequiredItems().front().Count);
    return wheat;
  }
};

// An order added at a level-up, while the boat stands, is in the boat's record too, so that the next entry keeps it.
TEST_F(PierBoatRecordTest, AnOrderAddedAtALevelStaysOverARestart) {
  const std::string two = WheatOrder(7) + "," + WheatOrder(9);
  StartWithState(FarmWithPier(1, two, two));
  RunFor(4s);
  SetConsumablesCommand{.Consumables = {{Global::Config::Consumable::GetLevelConfig(), 2}}}.Execute().Forget();
  RunFor(1s);
  const std::vector<int> before = WheatOfOrders();
  ASSERT_EQ(before.size(), 3u);
  SaveAndRestart();
  RunFor(2s);
  EXPECT_EQ(WheatOfOrders(), before);
  EXPECT_EQ(SavedState()["locations"]["town"]["location_items"]["901"]["orders"].Items().size(), 3u);
}

// The board's papers and ticks are the orders' as the pier comes back into view, as it does after the player has
// scrolled away: the view's picture is switched on as a whole then, hidden papers and ticks among it.
TEST_F(PierBoatRecordTest, TheBoardShowsOnlyTheOrdersAndTheTicksThatHoldOnceItIsInViewAgain) {
  std::string farm = FarmWithPier(1, WheatOrder(7) + "," + WheatOrder(9), "");
  farm.replace(farm.find(R"("level":1)"), 9, R"("level":1,"wheat":8)");
  StartWithState(farm);
  RunFor(2s);
  const auto view = Item("wooden_pier")->ActiveState()->View();
  ASSERT_TRUE(view);
  const auto shows = [&](const std::string& path) {
    const auto found = view->GameObject()->Find(path);
    const auto renderer = found ? found->GetComponent<SpriteRenderer>() : nullptr;
    return renderer && renderer->IsActiveAndEnabled();
  };
  const auto board = [&] {
    return std::vector<bool>{shows("Paper1"),      shows("Paper1/Done"), shows("Paper2"),
                             shows("Paper2/Done"), shows("Paper3"),      shows("Paper3/Done")};
  };
  const std::vector<bool> held{true, true, true, false, false, false};
  ASSERT_EQ(board(), held);
  view->GetRendererController()->SetVisible(false);
  Step();
  view->GetRendererController()->SetVisible(true);
  Step();
  EXPECT_EQ(board(), held);
}

}  // namespace
}  // namespace Tidewell
