/*
 * Brings the message headers of many game areas together in one translation unit, then checks at
 * run time that two message types with equal arguments do not reach each other's listeners. The
 * type itself is the channel: Subscribe on a type adds a callback for it, and Publish on a type
 * builds the message from its arguments and hands it to that type's callbacks. A message header
 * takes part in the compile check by being included here.
 */
#include "game/analytics/advertising/advertising_messages.h"
#include "game/analytics/analytics_messages.h"
#include "game/analytics/trackers/attribution_messages.h"
#include "game/battle_pass/battle_pass_messages.h"
#include "game/commerce/bank/bank_messages.h"
#include "game/commerce/market/market_messages.h"
#include "game/commerce/offers/offers_messages.h"
#include "game/commerce/shop/shop_messages.h"
#include "game/core/messages/animation_messages.h"
#include "game/core/messages/camera_messages.h"
#include "game/core/messages/core_messages.h"
#include "game/core/messages/device_messages.h"
#include "game/core/messages/input_messages.h"
#include "game/core/messages/provider_messages.h"
#include "game/core/messages/resource_messages.h"
#include "game/core/messages/session_messages.h"
#include "game/cups/daily_boat_messages.h"
#include "game/eco_park/eco_park_messages.h"
#include "game/economy/boosters/booster_messages.h"
#include "game/economy/energy/cafeteria/cafeteria_messages.h"
#include "game/economy/insects/insect_messages.h"
#include "game/economy/levels/user_level_messages.h"
#include "game/economy/skins/skins_messages.h"
#include "game/economy/storage/storage_messages.h"
#include "game/events/locations/downloadable_locations_messages.h"
#include "game/events/olympia/olympia_messages.h"
#include "game/events/schedule/events_messages.h"
#include "game/events/underwater/underwater_messages.h"
#include "game/expeditions/expedition_messages.h"
#include "game/location/lifecycle/location_logic_provider_messages.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/objects/location_character_messages.h"
#include "game/location/tiles/clouds_messages.h"
#include "game/location_items/contracts/contract_messages.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/mine/mine_messages.h"
#include "game/narrative/quests/quest_messages.h"
#include "game/news/news_messages.h"
#include "game/orders/orders_messages.h"
#include "game/profile/state/state_messages.h"
#include "game/rate_us/rate_us_messages.h"
#include "game/regatta/regatta_messages.h"
#include "game/services/ab_tests/ab_test_data_messages.h"
#include "game/services/ab_tests/ab_test_start_messages.h"
#include "game/social/clans/neighborhood_messages.h"
#include "game/social/people/gifts/friends_gift_messages.h"
#include "game/ui/rewards/effect_messages.h"
#include "game/ui/ui_messages.h"
#include "tests/support/engine_test.h"

namespace Tidewell {

using MessageCatalogueTest = EngineTest;

// Every group is included, so that a name in one which hides a type in another does not compile.
TEST_F(MessageCatalogueTest, MessagesOfTheSameShapeStayApart) {
  // Declared before the subscription because the callback writes to it by reference: locals are
  // destroyed in reverse order, so the vector outlives the listener.
  std::vector<uint32_t> held;
  // The subscription is kept in a named variable so that it is still listening during both
  // publishes.
  const Subscription begin = Message::Input::Hold::Begin::Subscribe(
      [&](const Message::Input::Hold::Begin& hold) { held.push_back(hold.LocationItemId); });
  // This message is delivered inside the call, so the result can be checked below without stepping
  // a frame.
  Message::Input::Hold::Begin::Publish(7u);
  // Begin and End both take one unsigned number. If End were only another name for Begin, the
  // callback would run again and the vector would hold 7 and 8.
  Message::Input::Hold::End::Publish(8u);
  EXPECT_EQ(held, std::vector{7u});
}

}  // namespace Tidewell
