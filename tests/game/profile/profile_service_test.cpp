/*
 * Runs the whole game against a test server to check that the player's state is loaded, changed,
 * sent and read back without loss. Changes enter through models, commands or the pipe and are sent
 * in batches, so a test lets time pass, asks for the saved state, or restarts or reloads the game
 * before it looks at the result. Stored states, edited content and server faults set up the
 * unusual starts. Expected errors are taken from the log with TakeErrors, which also returns how
 * many matched.
 */
#include <map>
#include <optional>
#include <utility>

#include "base/math/random.h"
#include "base/text/text.h"
#include "engine/storage/preferences.h"
#include "game/core/documents/json_members.h"
#include "game/core/session/session.h"
#include "game/core/version/version_utility.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/network/network_service.h"
#include "game/network/state/state_commands.h"
#include "game/profile/keyed_data/persistent_data_commands.h"
#include "game/profile/keyed_data/prefs_data_commands.h"
#include "game/profile/keyed_data/temporary_data_commands.h"
#include "game/profile/player/ab_testing_model.h"
#include "game/profile/player/add_level_up_rewards_command.h"
#include "game/profile/player/boosters_model.h"
#include "game/profile/player/consumables_collection_model.h"
#include "game/profile/player/custom_model.h"
#include "game/profile/player/i_consumables_model.h"
#include "game/profile/state/state_write_blocker.h"
#include "game/services/cheats/cheater_service.h"
#include "game/services/content/commands/load_commands.h"
#include "tests/support/profile_test.h"

namespace Tidewell {
namespace {

using ProfileServiceTest = ProfileTest;

TEST_F(ProfileServiceTest, AFreshDeviceGetsAStateThatIsSavedWithinTheSendInterval) {
  StartGame();
  RunFor(5s);
  const Json saved = Server().PlayerState();
  // The id in the state has to be the one kept on the device, or the next start would ask for
  // another player.
  EXPECT_EQ(saved["_id"], Json(Preferences::GetString("user_id")));
  EXPECT_EQ(saved["known_user_ids"], Json::Array({saved["_id"]}));
  EXPECT_EQ(saved["currentVersion"], Json(VersionUtility::FullVersion()));
  EXPECT_EQ(saved["migrationCompleted"], Json(true));
}

TEST_F(ProfileServiceTest, TheChangesOfOneFrameSurviveAQuit) {
  StartGame();
  // The command's change is in the pipe as soon as Execute returns, which the next line relies on.
  // No frame is run between here and RestartGame, so it is the quit that has to send everything.
  UpdateModelCommand<IStateModel>([](auto state) { state->SetFirstName("Marin"); }).Execute().Forget();
  EXPECT_EQ(Pipe().Read<std::string>("firstName"), "Marin");
  Model<IConsumablesModel>()->SetConsumableCount("isle", "shell", 3);
  // The first number is above 2147483647, so it would not survive being stored as a signed 32-bit
  // integer.
  Model<IBoostersModel>()->SetBooster("max_energy", {4000000000, 1.5f});
  // A reward listed twice is added up: 2 and 5 pearls are read back as 7.
  AddLevelUpRewardsCommand({{"pearl", 2}, {"pearl", 5}}).Execute().Forget();
  WritePersistentDataCommand<std::string>("a.b", "12").Execute().Forget();
  WritePrefsDataCommand<std::string>("note", "plain text").Execute().Forget();
  WriteTemporaryDataCommand<int>("soon gone", 1).Execute().Forget();
  Session::Service::Get<ICheaterService>()->MarkAsCheater("clock");
  RestartGame();

  EXPECT_EQ(Model<IStateModel>()->FirstName(), "Marin");
  EXPECT_EQ(Model<IConsumablesModel>()->TryGetConsumableCount("isle", "shell"), 3);
  EXPECT_EQ(Model<IBoostersModel>()->GetBooster("max_energy").value().Strength, 1.5f);
  EXPECT_EQ(Pipe().Read<int>("custom.onStartLevelupDrop.pearl"), 7);
  EXPECT_EQ(Await(ReadPersistentDataCommand<std::string>("a.b").Execute()), "12");
  EXPECT_EQ(Await(ReadPrefsDataCommand<std::string>("note").Execute()), "plain text");
  // Temporary data is the exception here: it is gone after the restart, and the read gives 0.
  EXPECT_EQ(Await(ReadTemporaryDataCommand<int>("soon gone").Execute()), 0);
  EXPECT_EQ(Session::Service::Get<ICheaterService>()->GetCheaterReason(), "clock");
}

TEST_F(ProfileServiceTest, TheCheaterConditionFollowsTheMark) {
  SetContent("trial/Cheater.json", R"({"$type": "CheaterCondition"})");
  StartGame();
  // One condition is loaded and checked twice, so it has to look at the mark at each check and not
  // remember its first answer.
  const auto condition = Await(LoadConfigCommand<BaseCondition>("Cheater").Execute());
  EXPECT_FALSE(Await(condition->Check(true)).Result);
  Session::Service::Get<ICheaterService>()->MarkAsCheater("clock");
  EXPECT_TRUE(Await(condition->Check(true)).Result);
}

TEST_F(ProfileServiceTest, AReloadLetsGoOfTheFormerState) {
  StartGame();
  // The strong references returned here end with their statements, so the test itself keeps
  // nothing alive. If the weak ones still hold after the reload, something has kept the former
  // session's model or pipe.
  const Weak<IStateModel> state = Model<IStateModel>();
  const Weak<IPipe> pipe = &Pipe();
  ReloadGame();
  EXPECT_FALSE(state);
  EXPECT_FALSE(pipe);
}

// As a quit does, a reload first sends what the send interval still held, and the new session reads it back.
TEST_F(ProfileServiceTest, TheChangesOfTheLastSendIntervalSurviveAReload) {
  StartGame();
  // This lets the changes of the start go out first, so that the coin count is what remains to be
  // sent at the reload.
  RunFor(5s);
  SetCount("coin", 4321);
  ReloadGame();
  EXPECT_EQ(Count("coin"), 4321);
  // The server's own copy is checked too, since the count above could also come from something
  // kept in memory.
  EXPECT_EQ(Server().PlayerState()["consumables"]["coin"], Json(4321));
}

TEST_F(ProfileServiceTest, FollowsOneRedirect) {
  StartGame();
  const std::string ownId = Model<IStateModel>()->CurrentId();
  // The target's state carries a redirect of its own, to an:third. Following the chain further
  // would end there, so arriving at an:target proves that one step is taken.
  Await(SetStateCommand(PlayerIdentifier::Parse("an:target"),
                        R"({"_id":"an:target","firstName":"Moved","redirectedTo":"an:third"})")
            .Execute());
  Model<IStateModel>()->SetRedirectedTo("an:target");
  RestartGame();

  EXPECT_EQ(Model<IStateModel>()->FirstName(), "Moved");
  // After the redirect the game plays as the target, yet the device keeps its own id.
  EXPECT_EQ(Model<IStateModel>()->CurrentDeviceId(), ownId);
  EXPECT_EQ(Session::Service::Get<INetworkService>()->GetPlayerIdentifier().Id(), "an:target");
}

TEST_F(ProfileServiceTest, KeepsANewerVersionAndForgetsThePreviousOneInTown) {
  // The version check would not let such a state in.
  const std::string launch = ReadFile("content/core/Process/Launch.json").value();
  // The process is cut out by its exact text, with the comma after it so that the list stays
  // valid. If the spelling in Launch.json changes, nothing is replaced and the check stays in
  // place.
  SetContent("core/Process/Launch.json", ReplaceAll(launch, R"({ "$type": "CheckGameVersionProcess" },)", ""));
  StartWithState(R"({"currentVersion":"99.0.0.1","previousSessionVersion":"0.9.0"})");
  Message::Location::Transition::Publish("town", LocationStateTransition::Enter);
  EXPECT_EQ(ProfileServiceUtility::Service()->PreviousSessionVersion(), "99.0.0.1");
}

TEST_F(ProfileServiceTest, AnUnreadableStateFailsTheStartInsteadOfHangingIt) {
  BeginGame();
  Server().SetPlayerState(Json::Parse(R"({"currentVersion":"1.x.0"})"));
  // The wait is for the error and not for a finished start, which an unreadable version does not
  // allow. The remaining errors are cleared after the stop, so the second half begins with none.
  RunUntil([&] { return TakeErrors("is no version") > 0; });
  StopGame();
  TakeErrors();

  BeginGame();
  // This reply is valid JSON but holds no state, a different failure from a state with an
  // unreadable version.
  Server().Fail({.What = ServerFault::Kind::Reply, .Path = "/adapters/state", .Body = R"({"ok":true})"});
  RunUntil([&] { return TakeErrors(R"(Can't get state from json response {"ok":true})") > 0; });
  TakeErrors();
}

TEST_F(ProfileServiceTest, AFailedWriteIsLoggedAndABlockerHoldsTheOthersBack) {
  StartWithState(R"({"list":[1]})");
  // Called for its effect: whatever the start changed is saved before the blocker is made.
  SavedState();
  const auto blocker = New<StateWriteBlocker>("purchase");
  // A key cannot be written into a list that has items. The failure is logged and not thrown, so
  // the test goes on to the next write.
  Pipe().Write("list.x", 1);
  EXPECT_EQ(TakeErrors("[Migration failed] path = 'list.x'"), 1);
  Pipe().Write("held", 1);
  // Ten seconds is twice the time in which a fresh state was saved in the first test, so a missing
  // value means that it was held back.
  RunFor(10s);
  EXPECT_FALSE(Server().PlayerState().Contains("held"));
  blocker->Dispose();
  // A second Dispose must change nothing; if blockers are counted, it must not be taken off twice.
  blocker->Dispose();
  // The held write was delayed and not lost: it goes out once the blocker is gone.
  EXPECT_TRUE(SavedState().Contains("held"));
}

TEST_F(ProfileServiceTest, TheFirstStartCleansUpAfterTheLegacyClient) {
  StartWithState(R"({"cRewarded":3,"consumables":{"old_ticket":1,"isle":{"old_ticket":2,"shell":4}}})");
  const Json saved = SavedState();
  // The leftovers go at both levels, from the town's counts and from those of the isle, while
  // shell remains for the check below.
  EXPECT_FALSE(saved.Contains("cRewarded"));
  EXPECT_FALSE(saved["consumables"].Contains("old_ticket"));
  EXPECT_FALSE(saved["consumables"]["isle"].Contains("old_ticket"));

  // A count of 0 drops all there is, and the result tells how much that was: 4 shells. The entry
  // is then removed from the state, not left there as 0.
  EXPECT_EQ(Model<IConsumablesModel>()->DropConsumables("isle", {{"shell", 0}}), (ConsumableCounts{{"shell", 4}}));
  EXPECT_FALSE(Pipe().IsPathExist("consumables.isle.shell"));
}

TEST_F(ProfileServiceTest, ForcedCohortsOutliveARestartAndOverrideTheJoinedOnes) {
  StartWithState(R"({"abTests":{"t1":1,"t2":2}})");
  Model<IAbTestingModel>()->SaveDebugAbTests({{"t2", 5}});
  RestartGame();
  // The forced cohort replaces the joined one for t2, from 2 to 5, and t1 keeps its 1.
  EXPECT_EQ(Json::From(Model<IAbTestingModel>()->AbTests()).ToText(), R"({"t1":1,"t2":5})");
  // The forced cohorts survive through the player's state; they must not be left in the device's
  // preferences.
  EXPECT_FALSE(Preferences::HasKey("debugAbTests"));
}

// Unlike the farm's other parts, cohorts that can't be read are mended, not met as damage: the farm starts, and the
// player joins the tests afresh.
TEST_F(ProfileServiceTest, UnreadableCohortsAreReplacedByNoneWithAWarning) {
  // The two are damaged in different ways: the first is no map at all, the second is a map whose
  // value is not a number.
  StartWithState(R"({"abTests":"none","debugAbTests":{"t1":"two"}})");
  const auto abTesting = Model<IAbTestingModel>();
  EXPECT_TRUE(abTesting->AbTests()->empty());
  EXPECT_TRUE(WasLogged("[AbTestingModel] Exception occured when getting tests."));
  EXPECT_TRUE(WasLogged("[AbTestingModel] Exception occured when getting debug tests."));
  // The mending has to reach the server, or the next start would meet the same damage.
  const Json saved = SavedState();
  EXPECT_EQ(saved["abTests"].ToText(), "{}");
  EXPECT_EQ(saved["debugAbTests"].ToText(), "{}");
}

TEST_F(ProfileServiceTest, ReadersOfACachedMapShareIt) {
  StartWithState(R"({"custom":{"onStartLevelupDrop":{"pearl":1}}})");
  const auto rewards = Model<ICustomModel>()->Rewards();
  // Taken before any change, this map is a copy of the stored one and stays at 1 pearl. The map
  // read after AddCount is the cached one, so the later SetCount shows in it: 1 + 2 = 3 pearls and
  // 4 shells.
  const auto stored = rewards->Consumables();
  rewards->AddCount("pearl", 2);
  const auto cached = rewards->Consumables();
  rewards->SetCount("shell", 4);
  EXPECT_EQ(Json::From(*stored).ToText(), R"({"pearl":1})");
  EXPECT_EQ(Json::From(*cached).ToText(), R"({"pearl":3,"shell":4})");
  EXPECT_EQ(rewards->Clear(), (ConsumableCounts{{"pearl", 3}, {"shell", 4}}));
  EXPECT_TRUE(rewards->Consumables()->empty());

  const auto abTesting = Model<IAbTestingModel>();
  abTesting->SetAbTests({{"t1", 1}});
  // Without forced cohorts, two reads share one map. With them, each read lays them over the
  // joined ones in a new map; laidOver is kept alive, so a new map cannot reuse its address.
  EXPECT_EQ(abTesting->AbTests(), abTesting->AbTests());
  abTesting->SetDebugAbTests({{"t1", 2}});
  const auto laidOver = abTesting->AbTests();
  EXPECT_NE(abTesting->AbTests(), laidOver);
  EXPECT_EQ(Json::From(*laidOver).ToText(), R"({"t1":2})");
}

TEST_F(ProfileServiceTest, RandomChangesWithLostRepliesEndInTheSameDocument) {
  StartGame();
  // The fixed seed makes the choices repeat from run to run, so a failing round can be found again
  // by its number.
  Random random(7);
  // The upper end is excluded, as the indexing below requires: pick(3) gives 0, 1 or 2 for the
  // letters a, b and c.
  const auto pick = [&](int count) { return random.Range(0, count); };
  const Json values[] = {
      1, 2.5, true, "text", "a!b", Json::Array({1, ")-("}), Json::Object({{"b", 3}}), Json::Object(), nullptr};

  // Each kind of fault must have met a batch at least once, or the test shows nothing of it: a fault is the next
  // batch's.
  std::map<ServerFault::Kind, int> met;
  std::optional<ServerFault::Kind> waiting;
  const Subscription batches = Server().OnRequest.Subscribe([&](const WebRequest& request) {
    // The waiting fault is counted at the first pack request after it was set and cleared in the
    // same step, so a later request does not count it twice.
    if (waiting && request.Url.starts_with(std::string(GameServerUrl) + "/adapters/pack"))
      ++met[*std::exchange(waiting, std::nullopt)];
  });
  for (int round = 0; round < 200; ++round) {
    for (int change = pick(50); change > 0; --change) {
      std::string path = "fuzz";
      // This adds one to four letters: a pick of 2 gives three, as in fuzz.a.c.b. There are just 3
      // + 9 + 27 + 81 = 120 paths, so changes often hit the same key, or one above or below it.
      for (int depth = pick(4); depth >= 0; --depth) path += std::string(".") + "abc"[pick(3)];
      pick(4) == 0 ? Pipe().Remove(path) : Pipe().Write(path, values[pick(std::size(values))]);
    }
    // Some writes meet a list with items on their way and fail. That is expected here, and the
    // failed writes must reach neither document.
    TakeErrors("[Migration failed]");
    // Rounds 0, 18, 36 and so on lose a request, and 9, 27, 45 and so on a reply. A lost reply is
    // the harder case: the server may have applied a batch that the game believes unsent. A new
    // fault waits until the last one has been met.
    if (round % 9 == 0 && !waiting) {
      waiting = round % 2 ? ServerFault::Kind::DropReply : ServerFault::Kind::DropRequest;
      Server().Fail({*waiting, "/adapters/pack"});
    }
    if (round % 9 == 4) {
      const Json saved = SavedState();
      // Empty objects are left out of the comparison, so the two sides may differ in them. The
      // assertion stops the test at the first difference, because later rounds would build on it.
      ASSERT_EQ(WithoutEmptyObjects(saved["fuzz"]), WithoutEmptyObjects(Pipe().JToken()["fuzz"])) << round;
    }
    // After the flush zero to two frames pass, so new changes can be made while a batch is still
    // on its way.
    Session::Service::Get<INetworkService>()->FlushNetworkData();
    Step(pick(3));
  }
  const Json saved = SavedState();
  EXPECT_EQ(WithoutEmptyObjects(saved), WithoutEmptyObjects(Pipe().JToken()));
  TakeErrors("Network");
  // A kind that was not met reads as 0 from the map and fails here, so the test cannot pass
  // without having tried both losses.
  EXPECT_GT(met[ServerFault::Kind::DropReply], 0) << "no reply was lost";
  EXPECT_GT(met[ServerFault::Kind::DropRequest], 0) << "no request was lost";
}

}  // namespace

}  // namespace Tidewell
