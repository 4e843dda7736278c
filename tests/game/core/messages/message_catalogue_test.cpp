#include "game/core/messages/ab_test_data_messages.h"
#include "game/core/messages/ab_test_start_messages.h"
#include "game/core/messages/advertising_messages.h"
#include "game/core/messages/analytics_messages.h"
#include "game/core/messages/animation_messages.h"
#include "game/core/messages/attribution_messages.h"
#include "game/core/messages/bank_messages.h"
#include "game/core/messages/battle_pass_messages.h"
#include "game/core/messages/booster_messages.h"
#include "game/core/messages/cafeteria_messages.h"
#include "game/core/messages/camera_messages.h"
#include "game/core/messages/clouds_messages.h"
#include "game/core/messages/contract_messages.h"
#include "game/core/messages/core_messages.h"
#include "game/core/messages/daily_boat_messages.h"
#include "game/core/messages/device_messages.h"
#include "game/core/messages/downloadable_locations_messages.h"
#include "game/core/messages/eco_park_messages.h"
#include "game/core/messages/effect_messages.h"
#include "game/core/messages/events_messages.h"
#include "game/core/messages/expedition_messages.h"
#include "game/core/messages/friends_gift_messages.h"
#include "game/core/messages/input_messages.h"
#include "game/core/messages/insect_messages.h"
#include "game/core/messages/location_character_messages.h"
#include "game/core/messages/location_item_messages.h"
#include "game/core/messages/location_logic_provider_messages.h"
#include "game/core/messages/location_messages.h"
#include "game/core/messages/market_messages.h"
#include "game/core/messages/mine_messages.h"
#include "game/core/messages/neighborhood_messages.h"
#include "game/core/messages/news_messages.h"
#include "game/core/messages/offers_messages.h"
#include "game/core/messages/olympia_messages.h"
#include "game/core/messages/orders_messages.h"
#include "game/core/messages/other_messages.h"
#include "game/core/messages/provider_messages.h"
#include "game/core/messages/quest_messages.h"
#include "game/core/messages/rate_us_messages.h"
#include "game/core/messages/regatta_messages.h"
#include "game/core/messages/resource_messages.h"
#include "game/core/messages/session_messages.h"
#include "game/core/messages/shop_messages.h"
#include "game/core/messages/skins_messages.h"
#include "game/core/messages/state_messages.h"
#include "game/core/messages/storage_messages.h"
#include "game/core/messages/ui_messages.h"
#include "game/core/messages/underwater_messages.h"
#include "game/core/messages/user_level_messages.h"
#include "tests/support/engine_test.h"

namespace Tidewell {

using MessageCatalogueTest = EngineTest;

// Every group is included, so that a name in one which hides a type in another does not compile.
TEST_F(MessageCatalogueTest, MessagesOfTheSameShapeStayApart) {
  std::vector<uint32_t> held;
  const Subscription begin = Message::Input::Hold::Begin::Subscribe(
      [&](const Message::Input::Hold::Begin& hold) { held.push_back(hold.LocationItemId); });
  Message::Input::Hold::Begin::Publish(7u);
  Message::Input::Hold::End::Publish(8u);
  EXPECT_EQ(held, std::vector{7u});
}

}  // namespace Tidewell
