/*
 * Checks how the text of a schedule reply becomes schedule data, and that the local server's
 * replies can be read the same way. Most tests hand a reply straight to the command's
 * ProcessResponse, without a game or a network. They keep three outcomes apart: a schedule with
 * its events, a switched-off one without events, and a call that fails. The server tests pass
 * requests directly to Handle and give the body to the same parser.
 */
#include <gtest/gtest.h>

#include "base/bytes/files.h"
#include "base/json/json.h"
#include "game/core/time/time_utility.h"
#include "game/events/schedule/get_events_schedule_command.h"
#include "game/location/lifecycle/event_location_data.h"
#include "server/local_server.h"

namespace Tidewell {
namespace {

// The command is made with the id "asked", which comes back as the schedule's id when the reply
// has none to offer.
EventsScheduleData Read(std::string_view reply) { return GetEventsScheduleCommand("asked").ProcessResponse(reply); }

std::string Schedule(std::string_view attributes, std::string_view events = "") {
  return "<data><schedule " + std::string(attributes) + ">" + std::string(events) + "</schedule></data>";
}

// The three attributes that a schedule needs to be read through to its events.
constexpr char Good[] = R"(id="auto" startTime="100" active="true")";

TEST(EventsScheduleFeedTest, AGoodReplyGivesItsEventsInTheServersOrder) {
  const EventsScheduleData schedule = Read(Schedule(Good, R"(<event id="1" uid="event_1" duration="259200"/>
      <event id="2" uid="event_2" duration="0"/><event id="1" uid="event_1" duration="-5"/><other id="3"/>)"));
  EXPECT_TRUE(schedule.IsActive);
  EXPECT_EQ(schedule.Id, "auto");
  // The reply names no type, so this one comes from the reader.
  EXPECT_EQ(schedule.Type, EventsScheduleType::IndividualAuto);
  EXPECT_EQ(schedule.StartTime, ToDateTime(100));
  ASSERT_TRUE(schedule.Events);
  // Three of the four children count: the element of another name is passed over, while the
  // repeated event stays. Durations of 0 and -5 are handed on as they are.
  ASSERT_EQ(schedule.Events->size(), 3u);
  EXPECT_EQ((*schedule.Events)[0].Uid, "event_1");
  EXPECT_EQ((*schedule.Events)[0].Duration, 259200);
  EXPECT_EQ((*schedule.Events)[1].Duration, 0);
  EXPECT_EQ((*schedule.Events)[2].Duration, -5);
}

TEST(EventsScheduleFeedTest, AScheduleThatStopsEarlyIsASwitchedOffOneWithoutEvents) {
  struct Case {
    std::string Reply;
    std::string Id;
    std::string Warning;
  };
  // Each case stops at a later point: no schedule, no id, a blank id, no start time, no active
  // flag. The id expected is the last one known there, so "asked" stands until the reply's own has
  // been read.
  const Case cases[] = {
      {"<data/>", "asked", "Schedule key not found or schedule is disabled!"},
      {Schedule(R"(startTime="1" active="true")"), "asked", "Schedule id key not found!"},
      {Schedule(R"(id="  " startTime="1" active="true")"), "  ", "Schedule id value is null!"},
      {Schedule(R"(id="a" active="true")"), "a", "Schedule startTime key not found!"},
      {Schedule(R"(id="a" startTime="7")"), "a", "Schedule active key not found!"},
  };
  for (const Case& test : cases) {
    const EventsScheduleData schedule = Read(test.Reply);
    EXPECT_FALSE(schedule.IsActive) << test.Reply;
    EXPECT_EQ(schedule.Id, test.Id) << test.Reply;
    // Events has no value here, which differs from a list that was read and came out empty.
    EXPECT_FALSE(schedule.Events) << test.Reply;
  }
}

// The start times -1 and 4294967296 lie one step outside either end of an unsigned 32-bit number.
// An active flag of "1" fails as well, since it is not one of the words true or false.
TEST(EventsScheduleFeedTest, ABrokenReplyOrBadTimesFailTheCall) {
  // Cut short, garbled, or another document: none of these may pass for a schedule that was switched off.
  for (const std::string& reply :
       {std::string(R"(<data><schedule id="a" startTi)"), std::string("garbage"), std::string("<other/>"),
        Schedule(R"(id="a" startTime="-1" active="true")"), Schedule(R"(id="a" startTime="4294967296" active="true")"),
        Schedule(R"(id="a" startTime="1" active="1")")})
    EXPECT_ANY_THROW(Read(reply)) << reply;
}

TEST(EventsScheduleFeedTest, OnlyTheFirstScheduleCountsAndBadEventsAreSkippedAlone) {
  // Six of the seven events lack an id, a uid or a whole number as duration. Each is dropped by
  // itself, and only the one with uid "kept" is left.
  const EventsScheduleData schedule = Read(
      R"(<data><schedule id="first" startTime="0" active=" TRUE "><event uid="x" duration="1"/>
      <event id=" " uid="x" duration="1"/><event id="1" duration="1"/><event id="1" uid="" duration="1"/>
      <event id="1" uid="x"/><event id="1" uid="x" duration="1.5"/><event id="9" uid="kept" duration="60"/>
      </schedule><schedule id="second" startTime="0" active="true"/></data>)");
  EXPECT_EQ(schedule.Id, "first");
  // Spaces around the flag and its letter case do not matter.
  EXPECT_TRUE(schedule.IsActive);
  EXPECT_EQ(schedule.StartTime, DateTime::UnixEpoch());
  ASSERT_TRUE(schedule.Events);
  ASSERT_EQ(schedule.Events->size(), 1u);
  EXPECT_EQ((*schedule.Events)[0].Uid, "kept");

  const EventsScheduleData empty = Read(Schedule(R"(id="a" startTime="1" active="false")", R"(<event id="1"/>)"));
  // This reply is complete though inactive, so the list exists, and its only event was dropped as
  // incomplete.
  ASSERT_TRUE(empty.Events);
  EXPECT_TRUE(empty.Events->empty());
}

TEST(EventsScheduleFeedTest, EventsAreTheSameRunByUidAndIdAndABlankOneEqualsNothing) {
  const EventScheduleData run{.Uid = "event_1", .Id = "1", .Duration = 5};
  const EventScheduleData again{.Uid = "event_1", .Id = "1", .Duration = 9};
  // The duration takes no part in equality, and the hashes must agree because equal values need
  // equal hashes.
  EXPECT_EQ(run, again);
  EXPECT_EQ(run.Hash(), again.Hash());
  EXPECT_EQ(run.ToString(), "1_event_1");
  EXPECT_NE(run, (EventScheduleData{.Uid = "event_1", .Id = "2"}));
  EXPECT_NE(run, (EventScheduleData{.Uid = "event_2", .Id = "1"}));
  EXPECT_FALSE(run.Equals(nullptr));
  const EventScheduleData blank{.Uid = " ", .Id = "1"};
  // A blank event is not even equal to itself, so a search by equality will not find it.
  EXPECT_FALSE(blank.Equals(&blank));
  // Equality ignores the duration, so the round trip through JSON checks it by itself.
  EXPECT_EQ(EventScheduleData::FromJson(run.ToJson()).Duration, 5);
}

TEST(EventLocationDataTest, TheDumpNamesEachRecordBetweenBars) {
  // No records give an empty text, without any bars.
  EXPECT_EQ(EventLocationDataExtensions::Dump({}), "");
  const auto data = New<EventLocationData>();
  data->Uid = "a";
  data->LocationType = LocationType::TemporaryExpedition;
  const std::string line = EventLocationDataExtensions::Dump({data});
  EXPECT_TRUE(line.starts_with("|uid:a,version:0,type:TemporaryExpedition,start_time:")) << line;
  EXPECT_TRUE(line.ends_with("|")) << line;
}

class ScheduleServerTest : public testing::Test {
protected:
  // Calls the handler directly, so no port or connection is involved.
  ServerReply Ask(const std::string& form) { return Server.Handle({"POST", "/location-schedules", form}); }

  // Must stand before Server: members are built in this order, and the server takes its folder's
  // path from here.
  TemporaryFolder Folder;
  LocalServer Server{{.DataFolder = Folder.Path(), .StaticFolder = Folder.Path()}};
};

TEST_F(ScheduleServerTest, ItHandsOutTheIslandsInTurnAndTestsCanReplaceTheReply) {
  const ServerReply reply = Ask("schedule_id=individual_schedule_auto&id=p");
  ASSERT_EQ(reply.Status, 200) << reply.Body;
  const EventsScheduleData schedule = GetEventsScheduleCommand("individual_schedule_auto").ProcessResponse(reply.Body);
  EXPECT_TRUE(schedule.IsActive);
  ASSERT_TRUE(schedule.Events);
  std::vector<std::string> order;
  for (const auto& event : *schedule.Events) order.push_back(event.Id + ":" + event.Uid);
  // The island event_1 comes round again under id 3, which makes it a new run, as runs are told
  // apart by uid and id together.
  EXPECT_EQ(order, (std::vector<std::string>{"1:event_1", "2:event_2", "3:event_1"}));
  EXPECT_EQ((*schedule.Events)[0].Duration, 3 * 24 * 3600);

  // An unknown id gets a document without a schedule, which the reader takes as switched off and
  // not as an error.
  EXPECT_EQ(Ask("schedule_id=other").Body, "<data/>");
  // An id of 65 characters is refused with a status instead.
  const ServerReply hostile = Ask("schedule_id=" + std::string(65, 'x'));
  EXPECT_EQ(hostile.Status, 400);

  Server.SetEventsSchedule(LocalServer::NoEventsSchedule());
  EXPECT_EQ(Ask("schedule_id=individual_schedule_auto").Body, "<data/>");
  Server.SetEventsSchedule(LocalServer::BuiltInEventsSchedule());
  EXPECT_NE(Ask("schedule_id=individual_schedule_auto").Body, "<data/>");
}

}  // namespace
}  // namespace Tidewell
