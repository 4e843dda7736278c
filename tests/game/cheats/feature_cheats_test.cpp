/*
 * Checks the helpers behind the regatta and battle pass cheats, then runs the competition and town
 * item commands in a started game. The first tests are tables of inputs and expected results for
 * static functions, so they need no session. The fixture tests call StartGame first and then
 * either read the parameters that a command builds from the location model or count the messages
 * that it publishes. The competition test calls Parameters alone and never executes those
 * commands.
 */
#include <gtest/gtest.h>

#include "base/json/json.h"
#include "game/cheats/features/battle_pass_cheat_commands.h"
#include "game/cheats/features/competition_cheat_commands.h"
#include "game/cheats/features/regatta_cheat_commands.h"
#include "game/cups/daily_boat_messages.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/regatta/logic/regatta_task.h"
#include "tests/support/profile_test.h"

namespace Tidewell {
namespace {

// The last argument, 5, is the highest league and 1 is the lowest. A step that would leave this
// range stays put: IncreaseLeague gives 5 from 4 and again 5 from 5, while DecreaseLeague gives 1
// from 1.
TEST(RegattaCheatsTest, TheLeagueMovesOneStepAndStaysWithinTheConfigs) {
  using enum RecreateRegattaCheatAction;
  const struct {
    RecreateRegattaCheatAction Action;
    int League;
    int Chosen;
  } cases[] = {{DecreaseLeague, 3, 2}, {DecreaseLeague, 1, 1}, {DoNotChangeLeague, 4, 4},
               {IncreaseLeague, 2, 3}, {IncreaseLeague, 5, 5}, {IncreaseLeague, 4, 5}};
  for (const auto& test : cases)
    EXPECT_EQ(RegattaCheats::ChosenLeague(test.Action, test.League, 5), test.Chosen)
        << EnumName(test.Action) << " from " << test.League;
}

// The texts are compared as exact strings, so key order and spacing count too: AddedBoatText puts
// a space after its colons and commas, RecreateBoatText does not.
TEST(RegattaCheatsTest, TheBoatTextsAreTheServersInTheirOrder) {
  EXPECT_EQ(RegattaCheats::AddedBoatText(0, 10, 10, 10),
            R"({"prevBuoysReached": 0, "level": 10, "realSpent": 10, "score_done": 10})");
  // A negative number and the largest 32-bit int are written as they are, without clamping.
  EXPECT_EQ(RegattaCheats::AddedBoatText(-3, 2147483647, 0, 5),
            R"({"prevBuoysReached": -3, "level": 2147483647, "realSpent": 0, "score_done": 5})");

  // The quotes in the name have to come out escaped, and the two players are joined with a comma
  // into one string rather than a JSON array.
  RegattaCheats::RecreatedBoat boat{
      .RealSpent = 40, .Level = 12, .Name = "Say \"ahoy\"", .League = 2, .Logo = 7, .Players = {"an:1", "an:2"}};
  EXPECT_EQ(RegattaCheats::RecreateBoatText(boat),
            R"({"prevBuoysReached":0,"realSpent":40,"level":12,"name":"Say \"ahoy\"","league":2,"logo":7,)"
            R"("players":"an:1,an:2","tasks":[]})");
  auto task =
      RegattaTask::FromJson(Json::Parse(R"({"number": 5, "score": 50, "dif": "easy", "type": "produce_crop"})"));
  // The null entry is left out of the text, so two entries send one task, which must equal the
  // task's own JSON.
  boat.Tasks = {task, nullptr};
  const Json sent = Json::Parse(RegattaCheats::RecreateBoatText(boat));
  ASSERT_EQ(sent["tasks"].Size(), 1u);
  EXPECT_EQ(sent["tasks"].Items()[0].ToText(), task->ToJson().ToText());
}

// The skip is the time left until the target minus ten seconds: one hour gives 3600 - 10 = 3590.
// With 11 s left it is 1. At exactly 10 s nothing remains to skip, so the result is empty, as it
// is for a target that is nearer or already past.
TEST(RegattaCheatsTest, AClockJumpLandsTenSecondsBeforeTheTargetInWholeSeconds) {
  const DateTime target = DateTime::FromUnixSeconds(1'800'000'000);
  const struct {
    TimeSpan Before;
    std::optional<int32_t> Skip;
  } cases[] = {
      {std::chrono::hours(1), 3590},
      {std::chrono::milliseconds(60'500), 50},  // The fraction is dropped: the clock stands 10.5 s before.
      {std::chrono::seconds(11), 1},
      {std::chrono::seconds(10), std::nullopt},
      {std::chrono::seconds(3), std::nullopt},
      {-std::chrono::seconds(30), std::nullopt},
  };
  for (const auto& test : cases)
    EXPECT_EQ(RegattaCheats::SecondsToJustBefore(target, target - test.Before), test.Skip)
        << std::chrono::duration_cast<std::chrono::milliseconds>(test.Before).count() << " ms before";
}

// Both texts are parsed first. "-1" is refused although it is above the seen "-5", because a score
// below zero never applies. A seen text that does not parse does not block a valid score, whereas
// an unreadable score is refused. A leading space is accepted, and so is 2147483648, one past the
// largest 32-bit int.
TEST(BattlePassScoreCheatTest, ApplyNeedsAScoreOfAtLeastZeroAndNoLowerThanTheSeenScore) {
  const struct {
    const char *Score, *Seen;
    bool CanApply;
  } cases[] = {{"50", "40", true}, {"40", "40", true}, {"39", "40", false}, {"-1", "-5", false},      {"0", "x", true},
               {"x", "1", false},  {"12", "", true},   {" 5", "0", true},   {"2147483648", "0", true}};
  for (const auto& test : cases)
    EXPECT_EQ(BattlePassScoreCheat::CanApply(BattlePassScoreCheat::Parse(test.Score, test.Seen)), test.CanApply)
        << test.Score << " / " << test.Seen;
}

class CompetitionCheatsTest : public ProfileTest {};

// The bot calls carry the Part's parameters in order, the player's id first; the bot's own number stands in for the
// member, and the score calls name the player's member.
TEST_F(CompetitionCheatsTest, TheBotCallsWriteTheirParametersInOrder) {
  StartGame();
  // The model is looked up after the start, and the ASSERT ends the test before a null model could
  // be used. The room and user set on it come back in the parameters below.
  const auto model = ProfileServiceUtility::GetModel<ILocationModel>();
  ASSERT_TRUE(model);
  model->SetCompetitionRoomUid(42);
  model->SetCompetitionUserUid("tess");
  // Collects the keys as the container yields them, so that comparing vectors checks their order
  // as well as their presence.
  const auto keys = [](const RequestParameters& parameters) {
    std::vector<std::string> names;
    for (const auto& [key, value] : parameters) names.push_back(key);
    return names;
  };
  // The 30 given to the constructor becomes playersLimit. The 1234 given to Parameters is the
  // bot's number and appears twice, as the name "bot_1234" and as the competitionUserID.
  const RequestParameters get = AddCompetitionBotCheatCommand(model, 30).Parameters(7, 1234);
  EXPECT_EQ(keys(get), (std::vector<std::string>{"id", "env", "game", "sn", "table", "level", "reqId", "sargs",
                                                 "realSpent", "name", "timeLapse", "locationUID", "competitionUserID",
                                                 "locationEndTime", "roomID", "score", "playersLimit", "forceAddBot"}));
  EXPECT_EQ(get.at("name"), "bot_1234");
  EXPECT_EQ(get.at("competitionUserID"), "1234");
  EXPECT_EQ(get.at("forceAddBot"), "true");
  EXPECT_EQ(get.at("playersLimit"), "30");
  EXPECT_EQ(get.at("roomID"), "42");

  // Unlike the call that adds a bot, this one carries no name, playersLimit or forceAddBot, and
  // its competitionUserID is the "tess" set on the model.
  const RequestParameters score = AddCompetitionBotsScoreCheatCommand(model, 300).Parameters(7);
  EXPECT_EQ(keys(score), (std::vector<std::string>{"id", "env", "game", "sn", "table", "level", "reqId", "sargs",
                                                   "realSpent", "timeLapse", "locationUID", "competitionUserID",
                                                   "locationEndTime", "roomID", "score"}));
  EXPECT_EQ(score.at("competitionUserID"), "tess");
  EXPECT_EQ(score.at("score"), "300");
  // Clearing sends neither realSpent nor score.
  const RequestParameters clear = ClearCompetitionBotsScoreCheatCommand(model).Parameters(7);
  EXPECT_EQ(keys(clear),
            (std::vector<std::string>{"id", "env", "game", "sn", "table", "level", "reqId", "sargs", "timeLapse",
                                      "locationUID", "competitionUserID", "locationEndTime", "roomID"}));
}

TEST_F(CompetitionCheatsTest, TheTownItemCommandsSayTheirMessageOnce) {
  StartGame();
  int shown = 0, hidden = 0, balloons = 0;
  auto show = Message::DailyBoat::Show::Subscribe([&](const auto&...) { ++shown; });
  auto hide = Message::DailyBoat::Hide::Subscribe([&](const auto&...) { ++hidden; });
  auto balloon = Message::Other::ShowBalloonGift::Subscribe([&](const auto&...) { ++balloons; });
  // The flag chooses the message: the two boat commands together must leave one Show and one Hide,
  // so neither may publish both.
  Await(DailyBoatCheatCommand(true).Execute());
  Await(DailyBoatCheatCommand(false).Execute());
  Await(ShowBalloonGiftCheatCommand().Execute());
  EXPECT_EQ(std::tuple(shown, hidden, balloons), std::tuple(1, 1, 1));
}

}  // namespace
}  // namespace Tidewell
