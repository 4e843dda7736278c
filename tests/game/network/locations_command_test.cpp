/*
 * Reads the XML list of event locations, first by handing replies straight to the command's parser
 * and then through the service that asks the local server. Both paths need the configs that SetUp
 * puts in place: the events configuration says which uids exist and of what type they are, and the
 * description configs are reached through an events provider. Where the session has no such
 * provider, a small one defined here is registered. The parser tests check which items survive,
 * and the service test checks that the server's list arrives as locations.
 */
#include "game/core/providers/base_provider.h"
#include "game/core/session/service_locator.h"
#include "game/core/session/session.h"
#include "game/events/locations/i_downloadable_locations_service.h"
#include "game/events/locations/i_event_locations_provider.h"
#include "game/location/config/location_description_config.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/network/commands/get_locations_advanced_command.h"
#include "game/services/content/commands/load_commands.h"
#include "server/local_server.h"
#include "tests/support/game_test.h"

namespace Tidewell {

// Answers the description configs by their address, where the game runs no events provider of its own.
class DescriptionsProvider final : public BaseProvider, public IEventLocationsProvider {
public:
  // This getter and EventsScheduleData return references, so empty members stand behind them; a
  // local value would be gone by the time the caller reads it.
  const std::vector<Ref<ILocationModule>>& Locations() const override { return _none; }
  Ref<ILocationLoadingHandler> ActiveLocationLoading() const override { return nullptr; }
  Ref<IEventsScheduleConfig> EventScheduleConfig() const override { return nullptr; }
  Ref<ILocationsConfig> LocationsConfig() const override { return nullptr; }
  const std::optional<Tidewell::EventsScheduleData>& EventsScheduleData() const override { return _schedule; }
  Task<Ref<ILocationModule>> StartEventLocation(Ref<EventLocationData>) override { co_return nullptr; }
  std::pair<bool, Ref<ILocationLoadingHandler>> StartLoadLocation(Tidewell::LocationLoadData) override { return {}; }
  Task<> RemovePlayerFromCompetitionRooms() override { return {}; }
  Task<Ref<IEventLocationDescriptionConfig>> GetLocationDescriptionConfig(std::string locationUid) override {
    // For "isle" this loads "LocationDescriptions/isle", one of the three configs that SetUp
    // writes.
    co_return co_await TryLoadConfigCommand<IEventLocationDescriptionConfig>("LocationDescriptions/" + locationUid)
        .Execute();
  }
  void CompleteEventsSchedule() override {}

private:
  Task<> OnRun() override { return {}; }

  std::vector<Ref<ILocationModule>> _none;
  std::optional<Tidewell::EventsScheduleData> _schedule;

  STORED(DescriptionsProvider, BaseProvider);
};

REGISTER_STORED(DescriptionsProvider);

namespace {

// The attributes go into the opening tag as they are, so they must be well-formed XML themselves.
// The fixed duration equals the span between the start and end times used in the tests: 1700259200
// - 1700000000 = 259200.
std::string Item(const std::string& uid, const std::string& attributes, const std::string& inside = {}) {
  return R"(<item type="location" subtype="event" duration="259200" version="3" )" + attributes + "><locationUID>" +
         uid + "</locationUID>" + inside + "</item>";
}

class LocationsCommandTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    // Content is set before StartGame so that the game starts with it. The uid "nowhere" is absent
    // on purpose, and "cove" is the one permanent expedition.
    SetContent("core/IGlobalFeaturesConfig.json", R"({ "$type": "GlobalFeaturesConfig", "_eventsConfiguration": {
      "_events": [{ "$type": "EventConfiguration", "_uid": "isle", "_locationType": "TemporaryExpedition" }, { "$type": "EventConfiguration", "_uid": "reef", "_locationType": "TemporaryExpedition" },
                  { "$type": "EventConfiguration", "_uid": "cove", "_locationType": "PermanentExpedition" }] } })");
    for (const std::string uid : {"isle", "reef", "cove"})
      SetContent(
          "test/LocationDescriptions/" + uid + ".json",
          R"({ "$type": "EventLocationDescriptionConfig", "_locationType": "TemporaryExpedition", "_locationUid": ")" +
              uid + R"(" })");
    StartGame();
    // The session's providers can be asked about only once the game has started. An existing
    // provider is kept.
    if (!Session::Provider::TryGet<IEventLocationsProvider>())
      Session::Service::Locator()->RegisterProvider(New<DescriptionsProvider>());
  }

  std::vector<Ref<EventLocationData>> Read(const std::string& items) {
    return Await(GetLocationsAdvancedCommand::ProcessResponse("<data>" + items + "</data>"));
  }
};

TEST_F(LocationsCommandTest, OneBadItemIsSkippedAloneAndTheOthersAreRead) {
  const std::string good = R"(locationConfigStartTime="1700000000" locationConfigEndTime="1700259200")";
  // A start that is no number, a setting without its value, a name given twice, a missing end, an unknown uid.
  for (const std::string& bad :
       {Item("reef", R"(locationConfigStartTime="soon" locationConfigEndTime="1700259200")"),
        Item("reef", good, "<clientData><setting><name>scheduleType</name></setting></clientData>"),
        Item("reef", good,
             "<clientData><a><n>scheduleType</n><v>individual</v></a><b><n>scheduleType</n><v>x</v></b></clientData>"),
        Item("reef", R"(locationConfigStartTime="1700000000")"), Item("nowhere", good)}) {
    // The bad item stands between good ones, so a parser that stopped at the first failure would
    // lose the last item too.
    const auto records = Read(Item("isle", R"(id="location:isle_7" )" + good) + bad + Item("cove", good) +
                              Item("isle", good,
                                   "<clientData><s><n>scheduleType</n><v>individual</v></s>"
                                   "</clientData>"));
    // Four items go in and two come out. Besides the bad one, "cove" gives no record: it is
    // well-formed, but its type in the events configuration is permanent.
    ASSERT_EQ(records.size(), 2u) << bad;
    // The part of the id up to the colon is cut off: "location:isle_7" becomes "isle_7".
    EXPECT_EQ(records[0]->Id, "isle_7");
    EXPECT_EQ(records[0]->Version, 3);
    // Without a scheduleType in the client data the handler is the calendar one.
    EXPECT_EQ(records[0]->HandlerType, EventHandlerType::Calendar);
    EXPECT_EQ(records[0]->StartTime, DateTime::FromUnixSeconds(1700000000));
    // An item without an id is still read, and its id stays empty. This is the last item, as its
    // individual schedule shows.
    EXPECT_EQ(records[1]->Id, "");
    EXPECT_EQ(records[1]->HandlerType, EventHandlerType::Individual);
  }
  EXPECT_TRUE(Read("").empty());
  EXPECT_TRUE(Await(GetLocationsAdvancedCommand::ProcessResponse("<other/>")).empty());
  EXPECT_TRUE(Await(GetLocationsAdvancedCommand::ProcessResponse("<data><item")).empty());
  // Of the three empty results above, only the text that breaks off inside a tag is logged as an
  // error; an empty list and a foreign root element pass quietly.
  EXPECT_EQ(TakeErrors("not well-formed"), 1);
}

TEST_F(LocationsCommandTest, TheServiceAsksTheLocationsServerWhichListsNothingUntilItIsTold) {
  const auto service = Session::Service::Get<IDownloadableLocationsService>();
  EXPECT_TRUE(Await(service->RequestLocations()).empty()) << "an empty list is a valid answer";

  Game().Server().Server().SetLocations(
      "<data>" + Item("isle", R"(locationConfigStartTime="1700000000" locationConfigEndTime="1700259200")") +
      "</data>");
  const auto locations = Await(service->RequestLocations());
  ASSERT_EQ(locations.size(), 1u);
  EXPECT_EQ(locations[0]->Uid, "isle");
  // The item's XML does not name this type, so it has to come from the configs.
  EXPECT_EQ(locations[0]->LocationType, LocationType::TemporaryExpedition);
  // The local server checks the list when it is set and refuses a foreign root element at once,
  // before any request is made.
  EXPECT_THROW(Game().Server().Server().SetLocations("<items/>"), FormatError);
}

}  // namespace
}  // namespace Tidewell
