/*
 * Pins the texts that location, state and schedule enums are stored as, and which location types
 * count as events or expeditions. The converters are not plain inverses: some texts and values
 * fall back to a default, so a value that is read and written again may come out different. The
 * functions are called directly on constants, with no fixture or engine.
 */
#include <gtest/gtest.h>

#include "game/events/schedule/events_schedule_type.h"
#include "game/location/lifecycle/event_handler_type.h"
#include "game/location/lifecycle/location_state.h"
#include "game/location/lifecycle/location_type.h"

namespace Tidewell {

TEST(LocationTypesTest, StoredTextsReadAndWriteAsThePlayerStateKeepsThem) {
  // An accepted text need not be the one written: "event" comes back as "temporaryExpedition".
  EXPECT_EQ(LocationTypeConverter::ToEnum("event"), LocationType::TemporaryExpedition);
  EXPECT_EQ(LocationTypeConverter::ToString(LocationType::TemporaryExpedition), "temporaryExpedition");
  for (std::string_view unknown : {"Town", "", "battlePass"})
    EXPECT_EQ(LocationTypeConverter::ToEnum(unknown), LocationType::Town) << unknown;
  // Written as "town", a battle pass reads back as Town.
  EXPECT_EQ(LocationTypeConverter::ToString(LocationType::BattlePass), "town");

  EXPECT_EQ(LocationStateConverter::ToEnum("completed"), LocationState::Idle);
  EXPECT_EQ(LocationStateConverter::ToEnum("complete"), LocationState::Completed);
  EXPECT_EQ(LocationStateConverter::ToString(LocationState::Completed), "complete");
  EXPECT_EQ(LocationStateConverter::ToString(LocationState::Disabled), "disable");
  for (int odd : {0, 3}) EXPECT_EQ(LocationStateConverter::ToString(static_cast<LocationState>(odd)), "idle");

  EXPECT_EQ(EventHandlerTypeConverter::ToString(std::nullopt), "default");
  EXPECT_EQ(EventScheduleTypeConverter::ToEnum("Individual_Auto"), EventsScheduleType::Individual);

  EXPECT_EQ(ConvertToScheduleState("closed"), EventsScheduleState::Closed);
  EXPECT_EQ(ConvertToString(EventsScheduleState::Created), "created");
  EXPECT_EQ(ConvertToString(static_cast<EventsScheduleState>(7)), "7");
}

TEST(LocationTypesTest, TheBattlePassIsAnEventButNoExpedition) {
  EXPECT_TRUE(IsEvent(LocationType::BattlePass));
  EXPECT_FALSE(IsEventOrExpedition(LocationType::BattlePass));
  EXPECT_TRUE(IsEventOrExpedition(LocationType::PermanentExpedition));
  // Here 8 is refused with an exception, where the converters above fall back.
  EXPECT_ANY_THROW(IsEventOrExpedition(static_cast<LocationType>(8)));
}

}  // namespace Tidewell
