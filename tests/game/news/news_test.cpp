/*
 * Follows news entries from their sources, which are stored JSON records, XML feed elements and
 * the reward list in the player's state, through their started, seen and complete states to the
 * popups and server requests that use them. Entries are made one at a time by a factory or by the
 * game as it launches. Their state changes publish messages and move their uids within the saved
 * state, which the tests read back. Most tests start the game on a small town whose balances serve
 * as the base for counting rewards.
 */
#include <gtest/gtest.h>

#include "base/stored/stored_reader.h"
#include "base/xml/xml.h"
#include "engine/assets/assets.h"
#include "engine/canvas/controls/button.h"
#include "engine/scene/scene.h"
#include "game/core/time/i_time_service.h"
#include "game/network/requests/request_parameters.h"
#include "game/news/news_kinds.h"
#include "game/news/news_messages.h"
#include "game/news/news_model.h"
#include "game/news/news_popup.h"
#include "game/news/news_provider.h"
#include "game/news/news_requests.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "server/local_server.h"
#include "tests/support/profile_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

class NewsTest : public ProfileTest {
protected:
  // Reward checks count from these balances: a gift of 5 coins must end at 105, and one that pays
  // nothing leaves 100.
  static constexpr char Town[] = R"({ "locations": { "town": { "state": "started" } },
    "consumables": { "level": 12, "coin": 100, "diamond": 10, "barn_capacity": 75, "silo_capacity": 100 } })";

  // The uid is passed beside the record, so a record need not hold one.
  static Ref<INews> FromRecord(const std::string& uid, const std::string& record) {
    return NewsUtility::TryCreateNewsItem(uid, Json::Parse(record));
  }

  static Ref<INews> FromFeed(const std::string& element) {
    return NewsUtility::TryCreateNewsItem(XmlElement::Parse(element));
  }

  static Json Stored(const Ref<INews>& news) {
    Json record;
    news->TrySerialize(record);
    return record;
  }

  // Keeps the order of the members, which a comparison of Json values need not show.
  static std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.Members()) keys.push_back(key);
    return keys;
  }

  // Uses the game's clock, so that Now() + 3600 lies an hour ahead for the entries too.
  static int64_t Now() { return ITimeService::Now().UnixSeconds(); }
};

// Every entry shows its icon: an entry's config without one does not load.
TEST_F(NewsTest, AnEntrysConfigNeedsItsIcon) {
  AddAsset("Tests/News/a.json", R"({"$type": "NewsConfig", "_icon": "emoji:🔍"})");
  AddAsset("Tests/News/b.json", R"({"$type": "NewsConfig"})");
  EXPECT_TRUE(Assets::Load<NewsConfig>("Tests/News/a")->Icon());
  // Caught by hand because the message matters as well: it has to name the missing field.
  try {
    Assets::Load<NewsConfig>("Tests/News/b");
    ADD_FAILURE() << "an entry without its icon was taken";
  } catch (const ContentError& error) {
    EXPECT_NE(std::string(error.what()).find("_icon"), std::string::npos) << error.what();
  }
  TakeErrors("Tests/News/b");
}

TEST_F(NewsTest, AStoredRecordIsWrittenInItsOrderAndReadInAny) {
  StartWithState(Town);
  // The members are deliberately out of the written order, and "unknown" has no place in the
  // record that is written back.
  const auto news = FromRecord("news_gift", R"({ "rewardPack": { "coin": 5, "diamond": 2 }, "uid": "news_gift",
    "type": "reward", "ignoreSeen": true, "showNewBanner": true, "seen": 7, "till": 2000000000, "priority": 3,
    "localConsumablesMapUID": "town", "unknown": 1 })");
  ASSERT_TRUE(news);
  EXPECT_EQ(As<RewardNews>(news)->Rewards(), (NewsRewards{{"coin", 5}, {"diamond", 2}}));
  EXPECT_TRUE(news->IgnoreSeen());
  const Json record = Stored(news);
  // Members that the input lacked, such as duration and from, are written too, so the list is
  // longer than what was read.
  EXPECT_EQ(Keys(record), (std::vector<std::string>{"ignoreSeen", "seen", "showNewBanner", "duration", "startTime",
                                                    "from", "priority", "type", "till", "updateAvailable", "uid",
                                                    "localConsumablesMapUID", "rewardPack"}));
  // Both flags were true in the input. They are read, as IgnoreSeen() shows, but written back as
  // false, while seen keeps its 7.
  EXPECT_EQ(record["ignoreSeen"], Json(false));
  EXPECT_EQ(record["showNewBanner"], Json(false));
  EXPECT_EQ(record["seen"], Json(7));
  EXPECT_EQ(Stored(FromRecord("news_reef", R"({ "type": "location_event", "locationUID": "event_1" })"))["locationUID"],
            Json("event_1"));
  // Without a map in the input the member reads as null, not as an empty string.
  EXPECT_TRUE(Stored(FromRecord("news_plain", R"({ "type": "custom_reward" })"))["localConsumablesMapUID"].IsNull());
}

TEST_F(NewsTest, OnlyKnownKindsAndUidsThatAreOneStepOfAPathMakeEntries) {
  StartWithState(Town);
  EXPECT_FALSE(FromRecord("news_x", R"({ "type": "banner" })"));
  // A type that is not a string gives no entry, just as an unknown name does.
  EXPECT_FALSE(FromRecord("news_x", R"({ "type": 3 })"));
  // A uid becomes a member name under news.started, and a dot parts the steps of a state path, so
  // "a.b" would point to a member b inside a.
  for (const std::string uid : {"", "a.b", "a b"}) {
    EXPECT_FALSE(FromRecord(uid, R"({ "type": "simple" })")) << uid;
    EXPECT_FALSE(FromFeed("<item id='" + uid + "' subtype='simple'/>")) << uid;
    EXPECT_TRUE(WasLogged("The uid '" + uid + "' is empty or holds")) << uid;
  }
  EXPECT_FALSE(FromFeed("<item subtype='simple'/>"));
  EXPECT_FALSE(FromFeed("<item id='news_x'/>"));
  // One error for the missing id and one for the missing subtype.
  EXPECT_EQ(TakeErrors("Attribute is not found!"), 2);
  // An unreadable attribute costs the whole entry; an unreadable child element, as in the next
  // test, is only passed over.
  EXPECT_FALSE(FromFeed("<item id='news_x' subtype='simple' till='soon'/>"));
  EXPECT_EQ(TakeErrors("Failed to convert value"), 1);
}

TEST_F(NewsTest, TheFeedsElementsAreReadByKind) {
  StartWithState(Town);
  // The kind comes from subtype, although the element has a type as well. Of the two
  // updateAvailable children the first cannot be read, is logged and skipped, and the second sets
  // the value.
  const auto update = FromFeed(
      "<item id='news_update' subtype='update' type='news' version='2' from='10' till='20' duration='10' priority='4' "
      "color='red'><updateAvailable>maybe</updateAvailable><updateAvailable>true</updateAvailable></item>");
  ASSERT_TRUE(update);
  EXPECT_TRUE(As<UpdateNews>(update)->UpdateAvailable());
  EXPECT_EQ(update->From(), 10);
  EXPECT_EQ(update->EndTime(), 20);
  EXPECT_EQ(update->Priority(), 4);
  EXPECT_EQ(TakeErrors("Failed to convert value \"maybe\""), 1);

  // Nothing of the first rewardPack survives: its plank has a count that is not a number and its
  // coin has none. The second pack gives both rewards, in the order of its children.
  const auto reward = As<RewardNews>(FromFeed(
      "<item id='news_gift' subtype='custom_reward'><localConsumablesMapUID>town</localConsumablesMapUID>"
      "<rewardPack><a><string>plank</string><integer>oops</integer></a><b><string>coin</string></b></rewardPack>"
      "<rewardPack><a><string>coin</string><integer>5</integer></a><b><string>diamond</string><integer>2</integer></b>"
      "</rewardPack></item>"));
  ASSERT_TRUE(reward);
  EXPECT_EQ(reward->Rewards(), (NewsRewards{{"coin", 5}, {"diamond", 2}}));
  EXPECT_EQ(reward->LocalConsumablesMapUid(), "town");

  const auto reef = As<LocationEventNews>(
      FromFeed("<item id='news_reef' subtype='location_event'><locationUID>event_1</locationUID></item>"));
  ASSERT_TRUE(reef);
  EXPECT_EQ(reef->LocationUid(), "event_1");
}

// Repeated calls change nothing and publish nothing more. SetSeen after SetComplete is ignored
// too, so the seen count stays at 1.
TEST_F(NewsTest, AnEntryChangesStateOnceAndACompleteOneStaysComplete) {
  StartWithState(Town);
  int seen = 0;
  int complete = 0;
  const Subscription seeing = Message::News::Seen::Subscribe([&] { ++seen; });
  const Subscription completing = Message::News::Complete::Subscribe([&] { ++complete; });

  // An end an hour ahead keeps the entry from completing as soon as it starts.
  const auto news = FromRecord("news_test", R"({ "type": "simple", "till": )" + std::to_string(Now() + 3600) + "}");
  news->SetStarted();
  EXPECT_EQ(news->State(), NewsState::Started);
  news->SetSeen();
  news->SetSeen();
  EXPECT_EQ(news->State(), NewsState::Seen);
  EXPECT_EQ(seen, 1);
  news->SetComplete();
  news->SetComplete();
  news->SetSeen();
  EXPECT_EQ(news->State(), NewsState::Complete);
  EXPECT_EQ(complete, 1);
  EXPECT_EQ(seen, 1);
  const Json state = SavedState();
  // Completing takes the uid out of the started entries and adds it to the list of complete ones.
  EXPECT_FALSE(state["news"]["started"].Find("news_test"));
  EXPECT_EQ(state["news"]["complete"], Json::Parse(R"(["news_test"])"));

  // Seen in an earlier session: it starts seen and is not written again. Over already: it completes in its start.
  const auto earlier =
      FromRecord("news_old", R"({ "type": "simple", "seen": 5, "till": )" + std::to_string(Now() + 3600) + "}");
  earlier->SetStarted();
  EXPECT_EQ(earlier->State(), NewsState::Seen);
  // The end is one second after the Unix epoch, long past on the game's clock.
  const auto over = FromRecord("news_over", R"({ "type": "simple", "till": 1 })");
  over->SetStarted();
  EXPECT_EQ(over->State(), NewsState::Complete);
  const Json after = SavedState();
  EXPECT_FALSE(after["news"]["started"].Find("news_old"));
  EXPECT_FALSE(after["news"]["started"].Find("news_over"));
  // The uids stand in the order of completion. The entry that began as seen is in neither place,
  // since starting it wrote nothing.
  EXPECT_EQ(after["news"]["complete"], Json::Parse(R"(["news_test", "news_over"])"));
}

TEST_F(NewsTest, AGiftPaysOnceHoweverOftenItIsCompletedAndSkipsCountsBelowZero) {
  StartWithState(Town);
  // Two clicks and a completion all reach for the same reward. Paid once, it takes coin from 100
  // to 105; the count of -3 is logged and skipped, so diamond stays at 10 and does not fall to 7.
  const auto gift = FromRecord("news_test_gift", R"({ "type": "reward", "rewardPack": { "coin": 5, "diamond": -3 },
    "till": )" + std::to_string(Now() + 3600) + "}");
  gift->SetStarted();
  gift->Clicked();
  gift->Clicked();
  gift->SetComplete();
  RunFor(2s);
  // The reward is shown in a popup of its own, which is confirmed before the balances are counted.
  Player::Tap("CompactRewardPopupModel/Ok");
  RunFor(2s);
  EXPECT_EQ(Count("coin"), 105);
  EXPECT_EQ(Count("diamond"), 10);
  EXPECT_TRUE(WasLogged("'news_test_gift' offers -3 of 'diamond'"));
}

// The first argument is the answer when there are fewer than two purchases. Otherwise the date of
// the last but one is taken: 200 out of 100, 200 and 300.
TEST_F(NewsTest, TheLastPurchaseDateLeavesTheLastPurchaseOut) {
  using Command = WriteProfileNewsParametersCommand;
  const auto purchase = [](int64_t date) { return RealCurrencyConsumption{.Count = 1, .Date = date}; };
  EXPECT_EQ(Command::GetLastPurchaseDate(7, {}), 7u);
  EXPECT_EQ(Command::GetLastPurchaseDate(7, {purchase(100)}), 7u);
  EXPECT_EQ(Command::GetLastPurchaseDate(7, {purchase(100), purchase(200), purchase(300)}), 200u);
  // The result has 32 bits. The last but one date is 0x100000005, or 4294967301, and without its
  // upper bits 5 remains.
  EXPECT_EQ(Command::GetLastPurchaseDate(7, {purchase(0x100000005), purchase(9)}), 5u);
}

TEST_F(NewsTest, TheRequestsTellTheServerTheSeventeenParametersInTheirOrder) {
  BeginGame();
  // Set between the beginning of the game and its launch, so that the launch already reads this
  // state.
  Server().SetPlayerState(Json::Parse(Town));
  Server().Server().SetNews(R"({ "entries": [
    { "id": "news_welcome", "subtype": "simple", "absolute": true, "from": 0, "till": 2000000000 },
    { "id": "news_update", "subtype": "update", "absolute": true, "from": 0, "till": 2000000000 }] })");
  RunUntilLaunched();
  RunFor(5s);
  RequestParameters parameters;
  // A key that is already there keeps its place at the front and has its value replaced, which the
  // first key and the check against Now() show.
  parameters["seconds"] = "old";
  Await(WriteProfileNewsParametersCommand(parameters).Execute());
  std::vector<std::string> keys;
  for (const auto& [key, value] : parameters) keys.push_back(key);
  EXPECT_EQ(keys,
            (std::vector<std::string>{"seconds", "version", "locale", "regDate", "region", "offerType", "realSpent",
                                      "realSpentDate", "realSpentLast", "realSpentMax", "realSpentTimes", "debugMode",
                                      "china", "consumables", "startedLocations", "startedNews", "completedNews"}));
  EXPECT_EQ(parameters["seconds"].value_or(""), std::to_string(Now()));
  EXPECT_EQ(parameters["offerType"].value_or(""), "news_message");
  EXPECT_EQ(parameters["debugMode"].value_or(""), "true");
  EXPECT_EQ(parameters["china"].value_or(""), "false");
  EXPECT_EQ(parameters["locale"].value_or(""), "EN");
  // Lists travel as JSON text, in the order of the feed; an empty list is "[]" and not an empty
  // string.
  EXPECT_EQ(parameters["startedNews"].value_or(""), R"(["news_welcome","news_update"])");
  EXPECT_EQ(parameters["completedNews"].value_or(""), "[]");
}

// Traced by index: the counter of 2 skips the first two grants, the town grant becomes CReward_2
// and the null diamond CReward_3. The empty object takes no number, so coin 4 becomes CReward_4
// and the server's gift CReward_5, which leaves the counter at 6.
TEST_F(NewsTest, ChargerEntriesAreMadeOnceEachFromTheCounterOn) {
  StartWithState(R"({ "locations": { "town": { "state": "started" } }, "migrationCompleted": true, "cRewarded": 2,
    "cRewards": [{ "coin": 1 }, { "coin": 2 }, { "town": { "plank": 3, "coin": 9 } }, { "diamond": null }, {}, { "coin": 4 }],
    "consumables": { "level": 12 } })");
  const Json state = SavedState();
  const Json& started = state["news"]["started"];
  // An entry without a grant counts for nothing, and the server adds its welcome-back gift to a returning player's
  // list.
  EXPECT_EQ(state["cRewarded"].As<int>(), 6);
  EXPECT_EQ(started["CReward_5"]["rewardPack"], Json::Parse(R"({"diamond": 3})"));
  EXPECT_FALSE(started.Find("CReward_1"));
  // The outer key names the map and the inner object holds the goods. Of plank and coin only the
  // first is granted.
  EXPECT_EQ(started["CReward_2"]["rewardPack"], Json::Parse(R"({"plank": 3})"));
  EXPECT_EQ(started["CReward_2"]["localConsumablesMapUID"], Json("town"));
  // A null amount still counts as a grant, with an amount of 0.
  EXPECT_EQ(started["CReward_3"]["rewardPack"], Json::Parse(R"({"diamond": 0})"));
  EXPECT_EQ(started["CReward_4"]["rewardPack"], Json::Parse(R"({"coin": 4})"));
  // Seven days of 86400 seconds.
  EXPECT_EQ(started["CReward_4"]["till"].As<int64_t>() - started["CReward_4"]["from"].As<int64_t>(), 604800);
  const auto news = Session::Provider::Get<INewsProvider>()->News();
  // The provider must offer the entry as well, besides its being in the saved state.
  EXPECT_TRUE(std::ranges::any_of(news, [](const Ref<INews>& entry) { return entry->Uid() == "CReward_4"; }));
}

// The counter of 7 lies beyond the three grants, so it is set back to 3. Had it stayed at 7, the
// next grants added would have been skipped as already made.
TEST_F(NewsTest, ACounterPastTheEntriesMakesNoEntryAndComesBackToTheirCount) {
  StartWithState(R"({ "locations": { "town": { "state": "started" } }, "migrationCompleted": true, "cRewarded": 7,
    "cRewards": [{ "coin": 1 }, { "coin": 2 }], "consumables": { "level": 12 } })");
  const Json state = SavedState();
  EXPECT_EQ(state["cRewarded"].As<int>(), 3);  // Its two, and the server's welcome-back gift.
  EXPECT_FALSE(state["news"]["started"].Find("CReward_0"));
  // Index 2 is the server's gift. It is below the old counter too, and so no entry is made for it.
  EXPECT_FALSE(state["news"]["started"].Find("CReward_2"));
}

TEST_F(NewsTest, TheRewardPopupShowsItsGoodsAndReportsItsClaimOnce) {
  StartWithState(Town);
  std::vector<Message::News::ButtonClicked> clicks;
  const Subscription listening = Message::News::ButtonClicked::Subscribe(
      [&](const Message::News::ButtonClicked& message) { clicks.push_back(message); });
  const auto news = FromRecord("news_gift", R"({ "type": "reward" })");
  const auto model = New<NewsRewardPopupModel>();
  model->NewsItem = news;
  // The unknown name gets no prize, so two are shown out of three and diamond moves up to second
  // place.
  model->Rewards = {{"coin", 5}, {"unknown_thing", 1}, {"diamond", 2}};
  // Not awaited, because the popup stays open until the claim is tapped further down.
  ShowElementCommand(model, true).Execute().Forget();
  RunFor(1s);
  Player::Expect("NewsRewardPopupModel/Body/Rewards/Prize");
  Player::Expect("NewsRewardPopupModel/Body/Rewards/Prize#2");
  Player::ExpectNo("NewsRewardPopupModel/Body/Rewards/Prize#3");
  Player::Tap("NewsRewardPopupModel/Claim");
  RunFor(1s);
  Player::ExpectNo("NewsRewardPopupModel");
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks.front().Button, "claim");
  EXPECT_EQ(clicks.front().NewsItem, news);
  // The claim is only reported: the popup itself pays nothing, and the balance stays as it was.
  EXPECT_EQ(Count("coin"), 100);
}

// Each entry's view belongs to a wrapper; closing the popup lets each go once, with nothing said in the log.
TEST_F(NewsTest, ClosingTheBoardLetsEachEntryGoOnce) {
  StartWithState(Town);
  // The second round opens the board again after a close, so entries that the first round had not
  // let go properly would show up here.
  for (int opening = 0; opening < 2; ++opening) {
    Player::Tap("News");
    Player::Expect("NewsPopupModel/Body");
    Player::Tap("NewsPopupModel/Close");
    RunFor(1s);
    Player::ExpectNo("NewsPopupModel");
  }
  EXPECT_FALSE(WasLogged("is not initialized"));
}

}  // namespace
}  // namespace Tidewell
