/*
 * Sends a timed location's competition calls to the local server, which seats the player, takes
 * its scores, lists the top and lets it leave, and checks the forms sent, the replies read and the
 * behaviour on faults. The fixture starts the game, records the requests and holds the location
 * model on which they are built; the module's tests add the leaderboard event on top of that. The
 * usual path is to get a room, store its id in the model and then send scores or read the top.
 * Faults are planted on the server before the call they are meant to hit, and expected error lines
 * are removed from the log with TakeErrors. The last tests feed replies straight to the top's
 * reader.
 */
#include "base/bytes/files.h"
#include "base/math/random.h"
#include "base/stored/stored_reader.h"
#include "base/text/text.h"
#include "engine/assets/assets.h"
#include "engine/canvas/graphics/text_label.h"
#include "engine/loop/engine.h"
#include "engine/scene/scene.h"
#include "engine/text/text_layout.h"
#include "game/core/collections/data_container.h"
#include "game/core/services/base_service.h"
#include "game/core/session/service_locator.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/core/time/time_utility.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/events/locations/competition/location_event_commands.h"
#include "game/events/locations/competition/location_event_request.h"
#include "game/events/locations/competition/location_event_top.h"
#include "game/events/olympia/olympia_configs.h"
#include "game/events/olympia/olympia_location_module.h"
#include "game/events/olympia/olympia_popups.h"
#include "game/events/olympia/show_olympia_info_command.h"
#include "game/events/underwater/competition/underwater_competition.h"
#include "game/location/config/location_config.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/network/transport/response_checks.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/locations/locations_model.h"
#include "game/profile/state/state_model.h"
#include "game/services/cheats/i_cheat_service.h"
#include "game/social/people/i_people_service.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "server/http/http_message.h"
#include "server/local_server.h"
#include "tests/game/social/stand_in_player.h"
#include "tests/support/profile_test.h"
#include "tools/journey/player.h"

namespace Tidewell {

// Answers every single lookup with a made-up player, which gives the forms known values: Name
// becomes "name" and 12 becomes "realSpent".
class StandInPeopleService final : public BaseService, public IPeopleService {
public:
  Ref<IPlayer> GetPlayer(std::string playerId) override { return New<StandInPlayer>(playerId, Name, 0, 12); }
  Task<Ref<IPlayer>> GetPlayerAsync(std::string playerId) override { co_return GetPlayer(playerId); }
  Task<std::vector<Ref<IPlayer>>> GetPlayers(std::vector<std::string>, Channel) override { co_return {}; }

  // Static because the game creates the service itself and the tests hold no instance. It outlives
  // a test, so one that changes it has to put "Ann" back; without a value the calls send "No
  // name".
  static inline std::optional<std::string> Name = "Ann";

private:
  Task<> OnRun() override { return {}; }

  STORED(StandInPeopleService, BaseService);
};
// The launch config creates its services by type name, so the name that Start writes into it has
// to be registered.
REGISTER_STORED(StandInPeopleService);

namespace {

// Works on one location, "race". The model, the player's uid and the recording are all set by
// Start, so nothing else here may be used before it.
class CompetitionTest : public ProfileTest {
protected:
  CompetitionTest() { RunsEvents = true; }  // The server's events schedule runs.
  // May run again in the same test, as after a reload: the recording is subscribed anew and the
  // model fetched again, while Sent keeps what it already holds.
  void Start(bool withPeople = true) {
    if (withPeople) {
      std::string launch = ReadFile("content/core/Process/Launch.json").value();
      const std::string service = R"({ "$type": "PeopleService" })";
      // The config is patched as text, so the entry must stand in the file exactly as spelled
      // here. If it is not found, replace throws, and the test does not go on with the wrong
      // service.
      launch.replace(launch.find(service), service.size(), R"({ "$type": "StandInPeopleService" })");
      // Has to come before StartGame, which is when the launch config takes effect.
      SetContent("core/Process/Launch.json", launch);
    }
    StartGame();
    _recording = Server().OnRequest.Subscribe([this](const WebRequest& request) {
      // Only the competition's own calls are kept, so the size of Sent counts its tries, repeated
      // ones included.
      if (request.Url.contains("/location_competition/")) Sent.push_back(request);
    });
    LocationModel = Await(Model<ILocationsModel>()->GetOrCreateLocationModel("race"));
    // A model without an end may hold either a zero date or the earliest one, and both are
    // replaced. An end that is already set is kept, so a second Start does not move it.
    if (IsZero(LocationModel->EndTime()) || LocationModel->EndTime() == DateTime::Min())
      LocationModel->SetEndTime(ITimeService::Now() + Days(3));
    // The player sits in the room as itself, as the game seats it.
    Own = Model<IStateModel>()->CurrentId();
    LocationModel->SetCompetitionUserUid(Own);
  }

  // The score is the new total and the change is the gain that led to it: going from 3 to 5 gives
  // a score of 5 and a change of 2.
  Ref<LocationEventRequest> Request(int score = 0, int change = 0) const {
    auto request = New<LocationEventRequest>(LocationModel, New<LocationConfig>());
    request->Score = score;
    request->ChangeCounter = change;
    return request;
  }

  // Returns the room without putting its id into the model; a test whose later calls need the room
  // stores it itself.
  Ref<LocationEventGetInfoResponse> Get() { return Await(LocationEventGetInfoCommand(Request()).Execute()); }
  Ref<ILocationEventTop> Top() { return Await(LocationEventGetTopCommand(Request()).Execute()); }

  // The form of the last call, field by field.
  std::map<std::string, std::string> LastForm() const {
    // The recorded body is read with the server's own parser, so the values are those the server
    // sees. Only the names listed below are looked up: a parameter that is not in the list seems
    // absent even when it was sent. At least one request must have been recorded, as back() needs
    // one.
    std::map<std::string, std::string> fields;
    ServerRequest request{"POST", "/", Sent.back().Body};
    const ServerCall call(request);
    for (const char* name : {"env", "game", "sn", "table", "reqId", "sargs", "id", "level", "realSpent", "timeLapse",
                             "name", "locationUID", "changeCounter", "competitionUserID", "createCompetitionDeadline",
                             "locationEndTime", "score", "roomID", "playersLimit"})
      if (call.Has(name)) fields[name] = call.Optional(name);
    return fields;
  }

  Ref<ILocationModel> LocationModel;
  // The player's own id, which also serves as its uid in the room.
  std::string Own;
  // In the order of sending. Tests that count tries clear it first.
  std::vector<WebRequest> Sent;

private:
  // Kept as a member so that the recording lasts as long as the fixture, whose Sent it fills.
  Subscription _recording;
};

TEST_F(CompetitionTest, TheCallsSendTheirOwnCommonAndEventParameters) {
  Start();
  const auto room = Get();
  auto form = LastForm();
  EXPECT_EQ(form["sn"], "fb");
  EXPECT_EQ(form["table"], "table");
  EXPECT_EQ(form["reqId"], "ignore");
  EXPECT_EQ(form["sargs"], "user");
  EXPECT_EQ(form["name"], "Ann");
  EXPECT_EQ(form["realSpent"], "12");
  EXPECT_EQ(form["locationUID"], "race");
  EXPECT_EQ(form["competitionUserID"], Own);
  EXPECT_EQ(form["timeLapse"], "0");
  EXPECT_EQ(form["locationEndTime"], std::to_string(ToServerTime(LocationModel->EndTime())));
  EXPECT_EQ(form["createCompetitionDeadline"], form["locationEndTime"]);  // The config keeps it open no longer.
  EXPECT_FALSE(form.contains("roomID"));                                  // No room is stored yet,
  EXPECT_FALSE(form.contains("playersLimit"));                            // and no size is asked for.
  EXPECT_TRUE(form.contains("level"));

  LocationModel->SetCompetitionRoomUid(room->RoomId());
  // A lapse other than 0 shows which calls send the state's value and which send a plain 0.
  Model<IStateModel>()->SetTimeLapse(5);
  StandInPeopleService::Name = std::nullopt;
  Await(LocationEventUpdateScoreCommand(Request(40, 40)).Execute());
  form = LastForm();
  EXPECT_EQ(form["timeLapse"], "5");  // The state's own lapse stands.
  EXPECT_EQ(form["name"], "No name");
  EXPECT_EQ(form["roomID"], std::to_string(room->RoomId()));
  EXPECT_FALSE(form.contains("realSpent"));
  StandInPeopleService::Name = "Ann";

  // The dive's own "get" sends the state's lapse too, and may leave out the room's deadline.
  Await(UnderwaterLocationEventGetInfoCommand(Request(), true).Execute());
  form = LastForm();
  EXPECT_EQ(form["timeLapse"], "5");
  EXPECT_EQ(form["realSpent"], "12");
  EXPECT_FALSE(form.contains("createCompetitionDeadline"));
  // A reply that names the refusal, in whatever words, is no room; anything else is read as one.
  for (const auto& [body, seated] :
       std::vector<std::pair<std::string, bool>>{{"player not in room", false},
                                                 {"Error: player not in room (closed)", false},
                                                 {R"({"_id": 4, "players": []})", true}}) {
    // Planted anew in each round, since one body is meant for one call.
    Server().Fail({.What = ServerFault::Kind::Reply, .Path = "/location_competition/get", .Body = body});
    // The call gives back the room together with a flag. For a refusal the room is null and one
    // error line is written, while a body with an id and an empty list of players still counts as
    // a room.
    const auto [dive, found] = Await(UnderwaterLocationEventGetInfoCommand(Request(), false).Execute());
    EXPECT_EQ(found, seated) << body;
    EXPECT_EQ(dive != nullptr, seated) << body;
    EXPECT_EQ(TakeErrors("UnderwaterLocationEventGetInfoCommand Error: player not in room"), seated ? 0 : 1) << body;
  }

  Top();
  form = LastForm();
  for (const char* absent : {"id", "level", "name", "realSpent"}) EXPECT_FALSE(form.contains(absent)) << absent;
  // The state's lapse is still 5, yet the top sends 0, unlike the score and the dive's own call.
  EXPECT_EQ(form["timeLapse"], "0");

  // Leaving sends the room even when none is stored, and the request's own member uid when it has one.
  LocationModel->SetCompetitionRoomUid(0);
  // A uid that differs from the player's shows the source of the field: the form below carries the
  // request's own uid and not the model's "zed".
  LocationModel->SetCompetitionUserUid("zed");
  Await(LocationEventRemovePlayerCommand(New<RemovePlayerRequest>(LocationModel, Own)).Execute());
  form = LastForm();
  EXPECT_EQ(form["roomID"], "0");
  EXPECT_EQ(form["competitionUserID"], Own);
  EXPECT_FALSE(form.contains("score"));
  EXPECT_FALSE(form.contains("createCompetitionDeadline"));
}

TEST_F(CompetitionTest, ThePlayerSitsAmongBotsClimbsWithTheScoreAndTheBotsMoveMeanwhile) {
  Start();
  const auto room = Get();
  ASSERT_GT(room->RoomId(), 0);
  ASSERT_TRUE(room->Players());
  // A room has 30 seats, here the player and 29 bots.
  EXPECT_EQ(room->Players()->size(), 30u);
  int people = 0;
  for (const auto& player : *room->Players()) people += player->IsBot() ? 0 : 1;
  EXPECT_EQ(people, 1);
  LocationModel->SetCompetitionRoomUid(room->RoomId());

  const auto first = Top();
  ASSERT_TRUE(first->MyRow());
  EXPECT_EQ(first->MyRow()->Score(), 0);

  Await(LocationEventUpdateScoreCommand(Request(5000, 5000)).Execute());
  const auto top = Top();
  // Places count from 1; a top without the player's row gives 0.
  EXPECT_EQ(top->MyPlace(), 1);
  EXPECT_EQ(top->MyRow()->Score(), 5000);
  EXPECT_EQ(top->MyRow()->UserName(), "Ann");
  const auto rows = top->WorldTop();
  // Neighbours are compared with "at least", because equal scores may follow each other in any
  // order.
  for (size_t i = 1; i < rows.size(); ++i) EXPECT_GE(rows[i - 1]->Score(), rows[i]->Score());
  // The bots are compared by their sum before and after six hours away, so the check holds even if
  // some of them gain nothing.
  int botsTotal = 0;
  for (const auto& row : rows) botsTotal += row->IsBot() ? row->Score() : 0;

  RestartGame(6h);
  // The restart brings up a new session, so the model is fetched again and not carried over.
  LocationModel = Await(Model<ILocationsModel>()->GetOrCreateLocationModel("race"));
  // The testers' made-up rows come sorted in among the room's.
  const auto fake = New<LocationEventTopElement>(9000, std::string("fake:7"), true);
  // Rows stored under "fake_top" are merged into the server's: 30 + 1 = 31, and 9000 points put
  // this one ahead of the player's 5000.
  Session::Service::Get<ICheatService>()->AbstractContainer()->AddValue("fake_top", LocationEventTopRows{fake});
  const auto withFake = Top()->WorldTop();
  ASSERT_EQ(withFake.size(), 31u);
  EXPECT_EQ(withFake[0]->UserUid(), "fake:7");
  for (size_t i = 1; i < withFake.size(); ++i) EXPECT_GE(withFake[i - 1]->Score(), withFake[i]->Score());
  // Cleared before the bots are summed again, so that the made-up 9000 cannot enter the later
  // total.
  Session::Service::Get<ICheatService>()->AbstractContainer()->Clear();

  int botsLater = 0;
  for (const auto& row : Top()->WorldTop()) botsLater += row->IsBot() ? row->Score() : 0;
  EXPECT_GT(botsLater, botsTotal);
}

TEST_F(CompetitionTest, AStaleRoomAndGarbageGiveAnEmptyRoomOrTopWithOneErrorLine) {
  Start();
  const auto room = Get();
  // An id other than the player's room, which the server therefore refuses.
  LocationModel->SetCompetitionRoomUid(room->RoomId() + 7);
  const auto stale = Get();  // The server answers "player not in room".
  // A failed read gives an empty room and not null, so the id of 0 is what tells it from a real
  // one.
  EXPECT_EQ(stale->RoomId(), 0);
  EXPECT_FALSE(stale->Players());
  EXPECT_EQ(TakeErrors("Failed to read json"), 1);
  LocationModel->SetCompetitionRoomUid(room->RoomId());

  Server().Fail({.What = ServerFault::Kind::Reply, .Path = "/location_competition/get", .Body = "<html>busy"});
  EXPECT_EQ(Get()->RoomId(), 0);
  EXPECT_EQ(TakeErrors("Failed to read json"), 1);

  // Members the record does not know are passed over; a room without "players" has none.
  Server().Fail({.What = ServerFault::Kind::Reply,
                 .Path = "/location_competition/get",
                 .Body = R"({"_id": 4, "flag": "new", "changeCounter": 2})"});
  const auto bare = Get();
  EXPECT_EQ(bare->RoomId(), 4);
  EXPECT_FALSE(bare->Players());

  // Four kinds of bad reply: valid JSON that is null, an object where a list belongs, a row whose
  // score is text, and a list cut off midway. All end in the same empty top with one error line.
  for (const char* garbage : {"null", "{\"_id\": 3}", "[{\"score\": \"many\"}]", "cut [{"}) {
    Server().Fail({.What = ServerFault::Kind::Reply, .Path = "/location_competition/get-top", .Body = garbage});
    const auto top = Top();
    EXPECT_TRUE(top->WorldTop().empty()) << garbage;
    EXPECT_FALSE(top->MyRow()) << garbage;
    EXPECT_EQ(top->MyPlace(), 0) << garbage;
    EXPECT_EQ(TakeErrors("Failed to read top"), 1) << garbage;
  }
}

// A dive's "get" that the player gives up on ends at the next reply, where it would otherwise try on for an hour.
TEST_F(CompetitionTest, ADivesRoomCallGivenUpEndsAtItsNextReply) {
  Start();
  Server().Fail({.What = ServerFault::Kind::Reply,
                 .Path = "/location_competition/get",
                 .Count = ServerFault::Always,
                 .Body = "<error>busy</error>"});
  CancellationSource leave;
  const auto join = UnderwaterLocationEventGetInfoCommand(Request(), false, leave.Token()).Execute();
  // The call is given up only after its first request is out, so that the cancel meets it in the
  // middle of its tries.
  RunUntil([&] { return Sent.size() == 1; });
  leave.Cancel();
  // Also stops at a fourth request, so that a call that goes on trying fails the checks below
  // without using up the whole 30 seconds.
  RunUntil([&] { return join.IsDone() || Sent.size() > 3; }, 30s);
  EXPECT_TRUE(join.IsDone());
  EXPECT_TRUE(join.IsCancelled());
  // One more request is allowed, as a further try may already be on its way when the cancel is
  // noticed.
  EXPECT_LE(Sent.size(), 2u);
  TakeErrors("busy");
}

TEST_F(CompetitionTest, AnErrorReplyIsTriedFiveTimesAndThenRaisesTheAlertOfItsChannel) {
  Start();
  // The fault lasts for exactly the five tries; a sixth would be answered and the alert would
  // never show.
  Server().Fail({.What = ServerFault::Kind::Status500, .Path = "/location_competition/get", .Count = 5});
  const auto join = LocationEventGetInfoCommand(Request()).Execute();
  Player::Expect("Reload");
  EXPECT_EQ(Sent.size(), 5u);
  EXPECT_FALSE(join.IsDone());  // Until the player answers the alert.
  // Five failed tries leave a single critical line, written when the call gives up.
  EXPECT_EQ(TakeErrors("Level Critical"), 1);
  Player::Tap("Reload");
  RunUntil([&] { return join.IsDone(); });
  // Answering the alert does not resume the call: it ends as failed, and its caller has to cope
  // with that.
  EXPECT_FALSE(join.IsSucceeded());
  TakeErrors("LocationEventGetInfoCommand");
}

// Cut off in transit, never answered, or refused as a hostile request is, a call is tried as often as an error reply
// and then raises its channel's alert; the room that the player keeps is not touched, and the next call after recovery
// is answered.
TEST_F(CompetitionTest, ACutOffOrRefusedCallEndsInTheAlertAndTheNextOneIsAnswered) {
  Start();
  const auto room = Get();
  LocationModel->SetCompetitionRoomUid(room->RoomId());
  const ServerFault faults[] = {
      {.What = ServerFault::Kind::CutOff, .Path = "/location_competition/get-top", .Count = ServerFault::Always},
      {.What = ServerFault::Kind::Delay,
       .Path = "/location_competition/get-top",
       .Count = ServerFault::Always,
       .Duration = Hours(1)},
      {.What = ServerFault::Kind::Reply,
       .Path = "/location_competition/get-top",
       .Count = ServerFault::Always,
       .Body = R"({"status":"error","error":"name is not UTF-8 text"})",
       .Status = 400},
  };
  for (const ServerFault& fault : faults) {
    Sent.clear();
    Server().Fail(fault);
    const auto top = LocationEventGetTopCommand(Request()).Execute();
    // A reply that never comes is given up after half a minute.
    RunUntil([&] { return Sent.size() == 5; }, 10min);
    // At this point the fifth request has only just been sent. Its own half minute has to pass as
    // well before the call gives up and the alert can be expected.
    RunFor(31s);
    Player::Expect("Reload");
    EXPECT_EQ(Sent.size(), 5u);
    EXPECT_FALSE(top.IsDone());
    // These faults never run out by themselves, so they are lifted before the reload; otherwise
    // the calls made afterwards would meet them too.
    Server().ClearFaults();
    Player::Tap("Reload");
    RunUntil([&] { return top.IsDone(); });
    EXPECT_FALSE(top.IsSucceeded());
    TakeErrors();
    // The reload starts the game afresh, so the fixture has to fetch its model again. The room's
    // id checked next therefore comes from the player's saved state and not from the object used
    // before.
    Start();
    EXPECT_EQ(LocationModel->CompetitionRoomUid(), room->RoomId());
    EXPECT_EQ(Top()->WorldTop().size(), 30u);
  }
}

// A room that no longer holds the player refuses its score with the reason: the score's call ends at once, with no
// alert, so that the dive finds the player a room again. Any other refusal is tried five times and raises the alert.
TEST_F(CompetitionTest, AScoreThatTheRoomRefusesForWantOfThePlayerEndsAtOnceWithoutTheAlert) {
  Start();
  const auto room = Get();
  // No room has this id, so the server answers with a refusal that names it.
  const int64_t gone = room->RoomId() + 7;
  LocationModel->SetCompetitionRoomUid(gone);
  Sent.clear();
  const auto score = LocationEventUpdateScoreCommand(Request(5, 5)).Execute();
  RunUntil([&] { return score.IsDone(); });
  EXPECT_EQ(Sent.size(), 1u);
  try {
    // Throws what the call ended with, so the line after it is reached only if the score was
    // accepted. An exception of another type passes the handler and fails the test.
    score.Result();
    ADD_FAILURE() << "the score was taken";
  } catch (const AnsweredRefusal& refusal) {
    EXPECT_EQ(refusal.Status, 400);
    EXPECT_EQ(refusal.Reason, "player not in room: there is no room " + std::to_string(gone));
  }
  Player::ExpectNo("Reload");
  // The refusal is logged under the command's name, but not as an error, since the dive is
  // expected to recover from it.
  EXPECT_EQ(TakeErrors(), 0);
  EXPECT_TRUE(WasLogged("LocationEventUpdateScoreCommand"));

  Sent.clear();
  LocationModel->SetCompetitionRoomUid(room->RoomId());
  // The status is 400 again and only the reason differs: the text of the reply decides between
  // ending at once and trying five times.
  Server().Fail({.What = ServerFault::Kind::Reply,
                 .Path = "/location_competition/update_score",
                 .Count = 5,
                 .Body = R"({"status":"error","error":"score is missing"})",
                 .Status = 400});
  const auto refused = LocationEventUpdateScoreCommand(Request(5, 5)).Execute();
  Player::Expect("Reload");
  EXPECT_EQ(Sent.size(), 5u);
  Player::Tap("Reload");
  RunUntil([&] { return refused.IsDone(); });
  EXPECT_FALSE(refused.IsSucceeded());
  TakeErrors();
}

// The names on the board are other players' own texts: markup in one is shown as it was written.
TEST_F(CompetitionTest, ANameWithMarkupIsShownAsItsOwnText) {
  Start();
  const std::string name = "<color=#ff0000>Bob</color>";
  // Bob joins and scores by requests handed straight to the server, as another player would. The
  // form holds the same name as above in percent-encoding, and both requests share it so that they
  // mean the same member of the same location.
  const std::string form =
      "locationUID=race&locationEndTime=" + std::to_string(ToServerTime(LocationModel->EndTime())) +
      "&competitionUserID=bob&name=%3Ccolor%3D%23ff0000%3EBob%3C%2Fcolor%3E";
  ASSERT_EQ(Server().Server().Handle({"POST", "/location_competition/get", form}).Status, 200);
  const std::string score = form + "&score=900";
  ASSERT_EQ(Server().Server().Handle({"POST", "/location_competition/update_score", score}).Status, 200);
  // The player is seated after Bob and lands in his room, so the top read next has Bob's 900
  // points in its first row.
  Get();

  const auto model = New<OlympiaLeaderboardPopupModel>();
  model->Top = Top();
  model->EndDate = LocationModel->EndTime();
  ASSERT_EQ(model->Top->WorldTop().at(0)->UserName(), name);
  ShowElementCommand(model, true, AssetReference::FromAddress("Olympia/LeaderboardPopup")).Execute().Forget();
  RunFor(1s);
  const auto labels = Scene::FindAll<TextLabel>();
  const auto shown = std::ranges::find_if(labels, [&](const Ref<TextLabel>& label) { return label->Text() == name; });
  ASSERT_NE(shown, labels.end());
  // Finding the label by its text is not enough, because markup would be taken out only in the
  // layout: there a name read as markup would come out as plain "Bob".
  EXPECT_EQ((*shown)->GetLayout().PlainText(), name);
}

TEST_F(CompetitionTest, TheGamesPeopleServiceGivesAJoinAndAScoreThePlayersOwnRecord) {
  // Keeps the service that the launch config names, so the name and the id come from the player's
  // own state.
  Start(false);
  Model<IStateModel>()->SetFirstName("Rosa");
  Get();
  ASSERT_EQ(Sent.size(), 1u);
  EXPECT_EQ(LastForm()["name"], "Rosa");
  EXPECT_EQ(LastForm()["id"], Model<IStateModel>()->CurrentId());
  Await(LocationEventUpdateScoreCommand(Request(3, 3)).Execute());
  // One request more and no further: the score was accepted at its first try.
  EXPECT_EQ(Sent.size(), 2u);
}

TEST_F(CompetitionTest, ADeadlineBeforeTheFirstDateFailsBeforeAnythingIsSent) {
  Start();
  // The location ends 3600 seconds after the first date and the config closes it 7200 seconds
  // earlier, so the deadline would be 3600 - 7200 = -3600, which cannot be sent.
  LocationModel->SetEndTime(DateTime::UnixEpoch() + Hours(1));
  const auto config = Cast<ILocationConfig>(LoadStored(Json::Parse(R"({"$type": "LocationConfig",
    "_timeToCloseInSeconds": 7200})")));
  // Empties the log, so that the one line counted below belongs to the call.
  TakeErrors();
  EXPECT_ANY_THROW(Await(LocationEventGetInfoCommand(New<LocationEventRequest>(LocationModel, config)).Execute()));
  EXPECT_EQ(TakeErrors("LocationEventGetInfoCommand"), 1);
  EXPECT_TRUE(Sent.empty());
}

// The leaderboard event's module, with its steps within reach.
class TestOlympiaModule final : public OlympiaLocationModule {
public:
  using OlympiaLocationModule::OlympiaLocationModule;
  using OlympiaLocationModule::OnCloseLocation;
  using OlympiaLocationModule::OnCloseLocationMap;
  using OlympiaLocationModule::OnSubscribe;
  using OlympiaLocationModule::SetIsStarted;
  using OlympiaLocationModule::SetLocationConfig;
  using OlympiaLocationModule::SetLocationModel;
};

// Turns the references in a config's JSON, such as "Consumables/diamond", into loaded goods. It
// ignores what kind of object is asked for, so it suits only a config whose resolved links are all
// goods.
struct GoodsLinks final : StoredLinks {
  Ref<Object> Resolve(const std::string& reference, Fits) override {
    return Assets::Load<ItemConsumableConfig>(reference);
  }
};

class OlympiaModuleTest : public CompetitionTest {
protected:
  // Takes the place of Start, which it calls first because the module needs the location's model
  // and its end date. The module is built by hand, so the config and the model are handed to it
  // here through the setters that the test class opens.
  void StartModule() {
    Start();
    GoodsLinks links;
    // The last two bands overlap on purpose: places 2 and 3 lie in both of them.
    Config = Cast<OlympiaLocationConfig>(LoadStored(Json::Parse(R"({"$type": "OlympiaLocationConfig",
      "_locationType": "Olympia", "_maps": [{ "_uid": "first", "_locationPrefabReference": "Town/Map" },
        { "_uid": "second", "_locationPrefabReference": "Town/Map" },
        { "_uid": "third", "_locationPrefabReference": "Town/Map" }],
      "_startMaps": [{ "_uid": "first" }],
      "_locationRewards": { "$type": "OlympiaLocationRewards", "_rewards": [
        { "$type": "PlaceBandReward", "_placeCondition": [1, 1],
          "_consumableInfos": [{ "ItemConsumableConfig": "Consumables/diamond", "Count": 5 }] },
        { "$type": "PlaceBandReward", "_placeCondition": [2, 3],
          "_consumableInfos": [{ "ItemConsumableConfig": "Consumables/coin", "Count": 300 }] },
        { "$type": "PlaceBandReward", "_placeCondition": [2, 10],
          "_consumableInfos": [{ "ItemConsumableConfig": "Consumables/coin", "Count": 100 }] }]}})"),
                                                    "race", links));
    auto data = New<EventLocationData>();
    data->Uid = "race";
    data->LocationType = LocationType::Olympia;
    data->StartTime = ITimeService::Now();
    // Taken from the model, so that the module's data and the model agree on when the event ends.
    data->EndTime = LocationModel->EndTime();
    Module = New<TestOlympiaModule>(data, "global");
    Module->SetLocationConfig(Config);
    Module->SetLocationModel(LocationModel);
  }

  // Only publishes the message of a change and leaves the player's goods as they are, so a report
  // can take its numbers from nowhere but the message. The run afterwards gives the calls that it
  // sets off time to finish.
  void Gain(const std::string& uid, int previous, int current) {
    Message::Other::UpdateConsumables::Publish(
        std::vector{Message::Other::UpdateConsumables::Change{Assets::Load<ItemConsumableConfig>("Consumables/" + uid),
                                                              previous, current}},
        ConsumableChangeReason{});
    RunFor(3s);
  }

  Ref<OlympiaLocationConfig> Config;
  Ref<TestOlympiaModule> Module;
};

TEST_F(OlympiaModuleTest, PrizesAreGivenByPlaceBandsAndEveryBandIsPaidAtTheClose) {
  StartModule();
  using Goods = std::vector<std::pair<std::string, int>>;
  const auto goods = [&](int place) {
    Goods list;
    for (const ConsumableInfo& info : Config->Rewards()->GetRewardsByPlace(place))
      list.emplace_back(info.ItemConsumableConfig->Uid(), info.Count);
    return list;
  };
  EXPECT_EQ(goods(1), (Goods{{"diamond", 5}}));
  // Place 2 lies in [2, 3] and in [2, 10], and the prizes of both bands are listed one after the
  // other without being added up. Place 11 lies in no band and gets an empty list.
  EXPECT_EQ(goods(2), (Goods{{"coin", 300}, {"coin", 100}}));
  EXPECT_EQ(goods(11), Goods{});
  EXPECT_ANY_THROW(Config->GetPointerByDirection(static_cast<PointerDirection>(9)));
  // The config's text names none of these three, so they are its defaults.
  EXPECT_EQ(Config->MaxRoomsCount(), 10);
  EXPECT_EQ(Config->RoomColumns(), 4);
  EXPECT_EQ(Config->RoomRows(), 3);

  // The close pays every band's prizes in one box, once.
  LocationModel->SetEventCompetitionRewardTaken(false);
  LocationModel->SetEventState(LocationState::Started);
  const int diamonds = Count("diamond");
  const int coins = Count("coin");
  // Not awaited, since the close waits for the player to deal with the box. It takes two taps:
  // after the first the box is still there, and the second sends it away.
  const auto close = Module->OnCloseLocation(Config, LocationModel);
  Player::Tap("GiveRewardsFromBoxPopupModel");
  RunFor(2s);
  // Until the box goes nothing is paid or marked taken: a game closed on it offers the box again at the next close.
  EXPECT_EQ(Count("diamond"), diamonds);
  EXPECT_EQ(Count("coin"), coins);
  EXPECT_FALSE(LocationModel->EventCompetitionRewardTaken());
  EXPECT_EQ(LocationModel->EventState(), LocationState::Started);
  Player::Tap("GiveRewardsFromBoxPopupModel");
  Await(close);
  EXPECT_EQ(Count("diamond"), diamonds + 5);
  // Every band is paid whatever the player's place: 300 + 100 = 400 coins, with the diamonds of
  // the first band.
  EXPECT_EQ(Count("coin"), coins + 400);
  EXPECT_TRUE(LocationModel->EventCompetitionRewardTaken());
  EXPECT_EQ(LocationModel->EventState(), LocationState::Closed);
  EXPECT_EQ(LocationModel->GetLocationState(), LocationState::Closed);

  // The taken mark is set by now, so the second close ends by itself, without a box and without
  // paying.
  Await(Module->OnCloseLocation(Config, LocationModel));
  Player::ExpectNo("GiveRewardsFromBoxPopupModel");
  EXPECT_EQ(Count("diamond"), diamonds + 5);
}

// The box's prizes and its taken mark reach the server in one write: a game killed just after the write that pays
// finds the box taken at the next close.
TEST_F(OlympiaModuleTest, ANewLayoutSeedComesFromTheGamesOwnSeededChances) {
  // Two runs under the same seed draw the same layout seed, and a further draw gives another one.
  OlympiaLocationConfig first, second;
  // The generator is shared by the whole engine, so it is set right before the draw; another draw
  // in between would shift the sequence.
  Engine::Current().GetRandom() = Random(77);
  first.NewSeed();
  const int again = first.Seed();
  first.NewSeed();
  // The first config has drawn twice by now, so the generator must be set back for the second one
  // to get the same first number.
  Engine::Current().GetRandom() = Random(77);
  second.NewSeed();
  EXPECT_EQ(second.Seed(), again);
  EXPECT_NE(first.Seed(), again);
}

TEST_F(OlympiaModuleTest, TheEndBoxsPrizesAndItsTakenMarkReachTheServerInOneWrite) {
  StartModule();
  LocationModel->SetEventCompetitionRewardTaken(false);
  LocationModel->SetEventState(LocationState::Started);
  const int diamonds = SavedState()["consumables"].Get<int>("diamond", 0);
  const auto close = Module->OnCloseLocation(Config, LocationModel);
  Player::Tap("GiveRewardsFromBoxPopupModel");
  RunFor(2s);
  Player::Tap("GiveRewardsFromBoxPopupModel");
  // Stops at the first server state whose diamonds have changed and looks for the mark in that
  // same state. Later on, one write could no longer be told from two.
  for (int frame = 0; frame < 1000; ++frame) {
    Step();
    const Json state = Server().PlayerState();
    if (state["consumables"].Get<int>("diamond", 0) == diamonds) continue;
    EXPECT_EQ(state["consumables"].Get<int>("diamond", 0), diamonds + 5);
    EXPECT_EQ(state["locations"]["race"]["competitionRewardTaken"], Json(true)) << state["locations"]["race"].ToText();
    break;
  }
  Await(close);
  EXPECT_EQ(SavedState()["consumables"].Get<int>("diamond", 0), diamonds + 5);
}

TEST_F(OlympiaModuleTest, MapClosesGoRoundTheMapsWhileTheCounterGrows) {
  StartModule();
  LocationModel->SetCounter(0);
  std::vector<std::pair<std::string, int>> seen;
  for (int close = 0; close < 3; ++close) {
    // Each close leaves the map idle, so the next round has to start it again or there would be
    // nothing to close.
    LocationModel->SetLocationState(LocationState::Started);
    ASSERT_TRUE(Await(Module->OnCloseLocationMap(Config, LocationModel)));
    seen.emplace_back(LocationModel->MapUid(), LocationModel->Counter());
    EXPECT_EQ(LocationModel->GetLocationState(), LocationState::Idle);
    EXPECT_EQ(LocationModel->CharacterPosition(), Vector2Int(-1, -1));
  }
  // With three maps the result fits the counter modulo 3 as the index of the next map: 1 gives
  // "second", 2 gives "third", and 3 comes back to 0, which is "first".
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"second", 1}, {"third", 2}, {"first", 3}}));
  // An idle map has nothing to close.
  EXPECT_FALSE(Await(Module->OnCloseLocationMap(Config, LocationModel)));
}

TEST_F(OlympiaModuleTest, GainsOfTheScoreGoodsAreReportedOnlyWhileStarted) {
  StartModule();
  // Without this the module does not hear the messages that Gain publishes, so it comes before all
  // of them.
  Module->OnSubscribe();
  // Picks the reports of scores out of everything recorded, in the order sent, as pairs of the
  // total and the gain. Calls for a seat are passed over.
  const auto scores = [&] {
    std::vector<std::pair<std::string, std::string>> sent;
    for (const auto& request : Sent)
      if (request.Url.ends_with("/update_score")) {
        ServerRequest server{"POST", "/", request.Body};
        const ServerCall call(server);
        sent.emplace_back(call.Optional("score"), call.Optional("changeCounter"));
      }
    return sent;
  };
  Gain("coin", 3, 5);  // Nothing names the score's goods yet, so nothing is reported.
  Module->SetScoreConsumable(Assets::Load<ItemConsumableConfig>("Consumables/coin"));
  Gain("coin", 3, 5);  // Not started.
  EXPECT_TRUE(Sent.empty());

  Module->SetIsStarted(true);
  Gain("coin", 3, 5);
  Gain("coin", 5, 5);
  Gain("coin", 5, 4);
  Gain("diamond", 1, 9);
  // Going from 3 to 5 is reported as a total of 5 with a gain of 2, and an unchanged 5 as a gain
  // of 0. The loss from 5 to 4 and the change of another kind of goods send nothing.
  EXPECT_EQ(scores(), (std::vector<std::pair<std::string, std::string>>{{"5", "2"}, {"5", "0"}}));
  ASSERT_TRUE(Module->LocationEventInfo());  // The first report asked for the seat.
  EXPECT_GT(Module->LocationEventInfo()->RoomId(), 0);

  // A room that has let the player go refuses the next score: the player is seated again, and the score counts there,
  // with no alert.
  ASSERT_TRUE(Server().Server().DropFromCompetitionRoom(Own));
  Gain("coin", 5, 8);
  EXPECT_EQ(scores().back(), (std::pair<std::string, std::string>{"8", "3"}));
  // Two reports from before, the one that the room refused, and the same score sent again from the
  // new seat.
  EXPECT_EQ(scores().size(), 4u);
  Player::ExpectNo("Reload");
  EXPECT_EQ(TakeErrors(), 0);
  // A report that was sent may still not have counted, so the score is looked up in the server's
  // room. It stays 0 if the player has no row there.
  int seated = 0;
  for (const Json& player : Server().Server().CompetitionRoomOf(Own)["players"].Items())
    if (player["_id"].String() == Own) seated = player["score"].As<int>();
  EXPECT_EQ(seated, 8);
  Module->SetIsStarted(false);
}

TEST_F(OlympiaModuleTest, TheInfoPopupOpensOnlyForAModuleWhoseLocationHasAConfig) {
  // Written before the module starts, at the path that its uid "race" leads to. The uid "nowhere"
  // used below has no such file.
  SetContent("events/olympia/test/Locations/race.json",
             R"({ "$type": "OlympiaLocationConfig", "_locationType": "Olympia",
    "_startMaps": [{ "_uid": "first" }], "_maps": [{ "_uid": "first", "_locationPrefabReference": "Town/Map" }] })");
  StartModule();
  const auto popup = [] { return Scene::Find("PopupLayer/InfoPopup"); };
  // Neither a null module nor a location without a config is an error: both commands simply end,
  // and no popup opens.
  Await(ShowOlympiaInfoCommand(nullptr).Execute());
  auto elsewhere = New<EventLocationData>();
  elsewhere->Uid = "nowhere";
  Await(ShowOlympiaInfoCommand(New<TestOlympiaModule>(elsewhere, "global")).Execute());
  RunFor(1s);
  EXPECT_FALSE(popup());

  Await(ShowOlympiaInfoCommand(Module).Execute());
  RunFor(1s);
  EXPECT_TRUE(popup());
}

using TopTest = EngineTest;

// Builds a reply in the shape of the server's top. Each uid serves as the name too, and all rows
// are marked as bots, the player's own included.
std::string Rows(std::initializer_list<std::tuple<const char*, int, const char*>> rows) {
  Json list = Json::Array();
  for (const auto& [uid, score, country] : rows)
    list.Add(Json::Object({{"_id", uid}, {"score", score}, {"country", country}, {"name", uid}, {"isBot", true}}));
  return list.ToText();
}

std::vector<int> Scores(const LocationEventTopRows& rows) {
  std::vector<int> scores;
  for (const auto& row : rows) scores.push_back(row->Score());
  return scores;
}

TEST_F(TopTest, RowsKeepTheServersOrderUnlessTestersRowsAreMergedIn) {
  // Two traps in one reply: "me" occurs twice, and its rows differ in country by case only, "DE"
  // and "de".
  const std::string reply = Rows({{"a", 5, "GB"}, {"me", 9, "DE"}, {"c", 7, "DE"}, {"me", 3, "de"}});
  LocationEventTopManager plain;
  plain.PopulateData(reply, "me", std::nullopt, 0);
  EXPECT_EQ(Scores(plain.WorldTop()), (std::vector{5, 9, 7, 3}));
  EXPECT_EQ(plain.MyPlace(), 4);  // The later of two rows with the player's uid.
  EXPECT_EQ(plain.MyRow()->Score(), 3);
  EXPECT_EQ(Scores(plain.CurrentRegionTop()), (std::vector{3}));  // Exactly "de".

  const auto fake = New<LocationEventTopElement>(8, std::string("fake:1"), true);
  LocationEventTopManager merged;
  merged.PopulateData(reply, "c", LocationEventTopRows{fake}, 0);
  // Merging a tester's row sorts the whole list from the highest score down, so "c" with 7 points
  // is third, behind 9 and 8.
  EXPECT_EQ(Scores(merged.CompetitionTop()), (std::vector{9, 8, 7, 5, 3}));
  EXPECT_EQ(merged.MyPlace(), 3);
  // The player "c" is from "DE", so its region holds the rows with 9 and 7; the row marked "de" is
  // left out, and so is the tester's.
  EXPECT_EQ(Scores(merged.CurrentRegionTop()), (std::vector{9, 7}));

  LocationEventTopManager absent;
  absent.PopulateData(reply, "nobody", std::nullopt, 0);
  EXPECT_EQ(absent.MyPlace(), 0);
  EXPECT_FALSE(absent.MyRow());
  // Without a row of the player's own there is no country to go by, and the region's top holds all
  // four rows.
  EXPECT_EQ(absent.CurrentRegionTop().size(), 4u);

  const LocationEventTopElement debug(true);
  EXPECT_TRUE(debug.IsBot());
  EXPECT_TRUE(debug.UserUid()->starts_with("fake:"));
  // The score of such a row is not given by the test, so only its bounds can be checked.
  EXPECT_GE(debug.Score(), 1);
  EXPECT_LE(debug.Score(), 1999);
}

}  // namespace
}  // namespace Tidewell
