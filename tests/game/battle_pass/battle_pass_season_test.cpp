#include <gtest/gtest.h>

#include "base/xml/xml.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/mobile/purchase_store.h"
#include "engine/scene/scene.h"
#include "engine/storage/preferences.h"
#include "game/battle_pass/battle_pass_messages.h"
#include "game/battle_pass/commands/battle_pass_premium_commands.h"
#include "game/battle_pass/commands/battle_pass_score_commands.h"
#include "game/battle_pass/map/battle_pass_location_config.h"
#include "game/battle_pass/map/i_battle_pass_location_module.h"
#include "game/battle_pass/season/battle_pass_config.h"
#include "game/battle_pass/season/battle_pass_reward.h"
#include "game/battle_pass/season/battle_pass_utility.h"
#include "game/battle_pass/server/battle_pass_feed.h"
#include "game/battle_pass/server/battle_pass_offer.h"
#include "game/battle_pass/tasks/i_battle_pass_task.h"
#include "game/commerce/offers/offer_factory.h"
#include "game/commerce/store/i_purchase_restore_service.h"
#include "game/commerce/store/purchase_restore_record.h"
#include "game/core/global/global_constants.h"
#include "game/core/log/log_settings_config.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/boosters/booster_commands.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/events/locations/ui/universal_start_event_popup.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/configs/location_item_config.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/location_items/contracts/contract_messages.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/network/state/state_request_sender.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/profile/locations/battle_pass_location_model.h"
#include "game/profile/locations/locations_model.h"
#include "game/rate_us/rate_us_popup.h"
#include "game/services/audio/audio_container.h"
#include "game/services/content/commands/asset_references.h"
#include "game/services/content/commands/config_commands.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/rewards/popups/give_reward_popup_models.h"
#include "server/local_server.h"
#include "server/services/analytics_server.h"
#include "tests/game/battle_pass/battle_pass_test.h"
#include "tests/support/killed_copy.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

// A farm of level 7 that the feed offers its first season.
class BattlePassSeasonTest : public BattlePassTest {
protected:
  void SetUp() override {
    BattlePassTest::SetUp();
    Listen();
  }

  // Each start brings a new message bus.
  void Listen() {
    _messages.Clear();
    _messages += Message::BattlePass::Started::Subscribe([this] { ++Started; });
    _messages += Message::BattlePass::Reward::Unlocked::Subscribe(
        [this](const Message::BattlePass::Reward::Unlocked& unlocked) { Unlocked.push_back(unlocked.Reward); });
  }

  void Restart() {
    RestartGame(1min);
    Listen();
  }

  static bool ShownModel(const std::string& type) {
    const auto ui = Session::Service::TryGet<IUiService>();
    return ui && ui->ElementsModule()->TryGetHandler([&](const Ref<IUiElementHandler>& handler) {
      return handler->Model() && handler->Model()->TypeName() == type;
    }) != nullptr;
  }

  Json StoredSeason() { return SavedState()["battlepass"]["events"]["bp_harbour"]; }

  // What a field's harvest announces.
  void Harvest(const std::string& crop, int count) {
    const auto config = Await(ConsumableUtility::TryGetConsumableConfigByUid(crop));
    const auto goods =
        New<AttachmentContainer>(std::vector<Ref<BaseAttachment>>{New<ItemConsumableAttachment>(config, count)});
    Message::Contract::Collected::Publish(nullptr, nullptr, goods);
    RunFor(1s);
  }

  int Started = 0;
  BattlePassRewards Unlocked;
  Subscriptions _messages;
};

// The season begins by itself in the town: its record holds the window, the start score and the rewards that score
// reaches, and nothing of it repeats at the next start.
TEST_F(BattlePassSeasonTest, ALevelSevenFarmBeginsTheSeasonWithItsStartRewardsWaiting) {
  const auto season = AwaitStartedSeason();
  ASSERT_TRUE(season);
  EXPECT_EQ(season->Uid(), "bp_harbour");
  EXPECT_EQ(season->Score(), 10);
  const Json record = StoredSeason();
  EXPECT_EQ(record["closed"].As<bool>(), false);
  EXPECT_EQ(record["score"].As<int>(), 10);
  EXPECT_EQ(record["battlePassUID"].As<std::string>(), "bp_harbour");
  EXPECT_LT(record["startTime"].As<int64_t>(), record["endTime"].As<int64_t>());
  ASSERT_EQ(record["rewards"].Size(), 2u) << record.ToText();
  EXPECT_EQ(record["rewards"].Items()[0]["i"].As<std::string>(), "coin");
  EXPECT_TRUE(record.Contains("generatedRewards"));

  Restart();
  const auto again = AwaitStartedSeason();
  EXPECT_EQ(Started, 0) << "a restored season does not start again";
  EXPECT_EQ(again->Score(), 10);
  EXPECT_EQ(again->Rewards().size(), 2u);
}

// Opening the tasks begins the first day's tasks; a harvest counts toward the crop task, which pays its score once,
// unlocks the rewards it passes, and keeps its progress over a restart.
TEST_F(BattlePassSeasonTest, AHarvestCompletesTheCropTaskAndItsScoreUnlocksTheNextRewards) {
  auto season = AwaitStartedSeason();
  Await(season->InitializeTasks(true));
  const auto corn = StaticTask(*season, "bp_harbour_s_corn");
  ASSERT_TRUE(corn);
  EXPECT_EQ(corn->State(), "active");
  EXPECT_EQ(corn->RequiredCount(), 10);
  EXPECT_EQ(season->CurrentDailyTasks().size(), 3u) << "one for each tier";

  Harvest("corn", 4);
  EXPECT_EQ(corn->CurrentCount(), 4);
  Restart();
  season = AwaitStartedSeason();
  Await(season->InitializeTasks(false));
  const auto restored = StaticTask(*season, "bp_harbour_s_corn");
  ASSERT_TRUE(restored);
  EXPECT_EQ(restored->CurrentCount(), 4);

  Harvest("wheat", 9);
  EXPECT_EQ(restored->CurrentCount(), 4) << "another crop does not count";
  Harvest("corn", 9);
  EXPECT_EQ(restored->CurrentCount(), 10) << "the count stops at the goal";
  EXPECT_TRUE(restored->IsWaiting());
  EXPECT_EQ(season->Score(), 60);
  ASSERT_EQ(Unlocked.size(), 2u);
  EXPECT_EQ(Unlocked[0]->Score(), 60);
  Harvest("corn", 3);
  EXPECT_EQ(season->Score(), 60) << "the score is given once";

  const Json record = StoredSeason();
  EXPECT_EQ(record["score"].As<int>(), 60);
  EXPECT_EQ(record["tasks_s"]["bp_harbour_s_corn"]["state"].As<std::string>(), "waiting");
  EXPECT_EQ(record["rewards"].Size(), 4u);
}

// A reached reward is given once and leaves the pending list, also in the stored record.
TEST_F(BattlePassSeasonTest, ClaimingTheStartRewardGivesItsGoodsOnce) {
  const auto season = AwaitStartedSeason();
  const auto coins = season->Rewards().front();
  ASSERT_EQ(coins->Uid(), "coin");
  const int before = Count("coin");
  Await(AddBattlePassRewardCommand(coins, {}, BattlePassUtility::GetExpirationInterval(*season)).Execute());
  EXPECT_EQ(Count("coin"), before + 150);
  EXPECT_TRUE(BattlePassUtility::IsRewardClaimed(coins, *season));
  EXPECT_EQ(StoredSeason()["rewards"].Size(), 1u) << "the premium one still waits";
  EXPECT_FALSE(BattlePassUtility::IsRewardClaimed(season->Rewards().front(), *season)) << "premium is not bought";

  Restart();
  EXPECT_EQ(AwaitStartedSeason()->Rewards().size(), 1u);
  EXPECT_EQ(Count("coin"), before + 150);
}

// The reward leaves the pending list in the write of its goods, even when every change goes on its own: a game killed
// just after the first write that holds either offers it no more and has paid it once.
TEST_F(BattlePassSeasonTest, AClaimKilledJustAfterTheWriteThatPaysItIsPaidOnce) {
  AwaitStartedSeason();
  const int before = SavedState()["consumables"].Get<int>("coin", 0);
  const auto pending = [this] { return Server().PlayerState()["battlepass"]["events"]["bp_harbour"]["rewards"]; };
  const Json waiting = pending();
  StopGame();
  RestartEngine();  // No thread and no open database may be copied into the child.
  ASSERT_TRUE(PlayInACopyAndKillIt([&] {
    StartGame();
    const auto season = AwaitStartedSeason();
    StateRequestSender::SendEachChange(true);
    AddBattlePassRewardCommand(season->Rewards().front(), {}, BattlePassUtility::GetExpirationInterval(*season))
        .Execute()
        .Forget();
    for (int frame = 0; frame < 1000; ++frame) {
      Step();
      if (Server().PlayerState()["consumables"].Get<int>("coin", 0) != before || pending() != waiting) return;
    }
    throw Error("neither the goods nor the claim reached the server");
  }));
  RestartEngine();
  StartGame();
  const auto season = AwaitStartedSeason();
  EXPECT_EQ(season->Rewards().size(), 1u) << "the premium one still waits";
  EXPECT_EQ(Count("coin"), before + 150);
}

}  // namespace
}  // namespace Tidewell

namespace Tidewell {
namespace {

// At its end the season gives the free rewards reached and not claimed, once, closes, and the next season follows.
TEST_F(BattlePassSeasonTest, TheSeasonsEndGivesWhatWaitsOnceAndTheNextSeasonFollows) {
  auto season = AwaitStartedSeason();
  Await(season->InitializeTasks(true));
  Harvest("corn", 10);
  ASSERT_EQ(season->Score(), 60);
  const int coins = Count("coin");
  const int planks = Count("plank");
  const int diamonds = Count("diamond");

  // Back a minute before the end, which the timer then finds on the map of the town.
  RestartGame(BattlePassUtility::GetExpirationInterval(*season) - 1min);
  Listen();
  int claimed = 0;
  _messages += Message::BattlePass::Reward::Claimed::Subscribe([&] { ++claimed; });
  // The finish popup shows what waited; nothing is given before it closes.
  RunUntil([] { return ShownModel("BattlePassFinishPopupModel"); }, 3min);
  RunFor(1s);
  EXPECT_EQ(claimed, 0);
  EXPECT_EQ(Count("coin"), coins);
  Player::Tap("Take");
  RunUntil(
      [] {
        const auto next = Season();
        return next && next->Uid() == "bp_lagoon" && BattlePassUtility::HasStartedSession(*next);
      },
      3min);
  EXPECT_EQ(claimed, 2) << "the coins and the planks; premium ones only with premium";
  EXPECT_EQ(Count("coin"), coins + 150);
  EXPECT_EQ(Count("plank"), planks + 5);
  EXPECT_EQ(Count("diamond"), diamonds);
  const Json stored = SavedState()["battlepass"]["events"];
  EXPECT_EQ(stored["bp_harbour"]["closed"].As<bool>(), true);
  EXPECT_EQ(stored["bp_lagoon"]["closed"].As<bool>(), false);

  Restart();
  RunFor(10s);
  EXPECT_EQ(Count("coin"), coins + 150) << "nothing is given twice";
  EXPECT_EQ(Season()->Uid(), "bp_lagoon");
}

}  // namespace
}  // namespace Tidewell

namespace Tidewell {
namespace {

// The next day's first look at the tasks replaces the unfinished daily tasks, one for each tier over that day, and
// opens the static task of that day at its own start.
TEST_F(BattlePassSeasonTest, ANewDayReplacesTheDailyTasksAndOpensTheNextStaticTask) {
  auto season = AwaitStartedSeason();
  Await(season->InitializeTasks(true));
  std::vector<std::string> yesterday;
  for (const auto& task : season->CurrentDailyTasks()) yesterday.push_back(task->Uid());
  const DateTime seasonStart = BattlePassUtility::GetSeasonStartTime(*season);

  RestartGame(Days(1));
  Listen();
  int expired = 0;
  _messages += Message::BattlePass::Task::Expired::Subscribe([&] { ++expired; });
  season = AwaitStartedSeason();
  Await(season->InitializeTasks(false));
  EXPECT_EQ(season->CurrentDailyTasks().size(), 3u) << "without leave to start, yesterday's stay";
  EXPECT_EQ(expired, 0);
  Await(season->InitializeTasks(true));
  EXPECT_EQ(expired, 3);
  ASSERT_EQ(season->CurrentDailyTasks().size(), 3u);
  std::vector<int> tiers;
  for (const auto& task : season->CurrentDailyTasks()) {
    tiers.push_back(task->Tier());
    EXPECT_EQ(std::ranges::find(yesterday, task->Uid()), yesterday.end()) << task->Uid();
    EXPECT_EQ(task->StartTime(), seasonStart + Days(1));
    EXPECT_EQ(task->EndTime(), seasonStart + Days(2));
  }
  EXPECT_EQ(tiers, (std::vector<int>{1, 2, 3}));
  const auto boat = StaticTask(*season, "bp_harbour_s_boat");
  ASSERT_TRUE(boat);
  EXPECT_EQ(boat->StartTime(), seasonStart + Days(1));
  EXPECT_FALSE(StaticTask(*season, "bp_harbour_s_earn")) << "it opens a day later";
  const Json stored = StoredSeason();
  EXPECT_TRUE(stored["tasks_s"].Contains("bp_harbour_s_boat"));
  EXPECT_EQ(stored["tasks_d"].Size(), 6u) << "yesterday's and today's";
}

// A day's tasks left unopened for days keep what they earned in their day but count nothing played after it: the
// bakes of a later day neither complete yesterday's baking task nor pay its stars, and the first opening of the tasks
// then gives the new day's tasks, at 0.
TEST_F(BattlePassSeasonTest, ADaysTasksCountNothingPlayedAfterTheirDay) {
  auto season = AwaitStartedSeason();
  Await(season->InitializeTasks(true));
  const auto baking = [](const IBattlePass& on) -> Ref<IBattlePassDailyTask> {
    for (const auto& task : on.CurrentDailyTasks())
      if (task->Uid() == "bp_harbour_d1_produce") return task;
    return nullptr;
  };
  ASSERT_TRUE(baking(*season)) << "a level-7 farm's first tier asks for productions";
  const auto bakery = LocationItemsUtility::Provider()->TryGetLocationItems("bakery").at(0)->Model();
  const auto bread = Assets::Load<ContractConfig>("Contracts/bread");
  Message::Contract::Started::Publish(bakery, bread);
  RunFor(1s);
  EXPECT_EQ(baking(*season)->CurrentCount(), 1) << "within its day it counts";

  RestartGame(Days(3));
  Listen();
  season = AwaitStartedSeason();
  Await(season->InitializeTasks(false));
  const auto kept = baking(*season);
  ASSERT_TRUE(kept) << "without leave to start, the old day's tasks stay on offer";
  for (int i = 0; i < 3; ++i) Message::Contract::Started::Publish(bakery, bread);
  RunFor(1s);
  EXPECT_EQ(kept->CurrentCount(), 1) << "what it earned in its day is kept, and nothing more";
  EXPECT_FALSE(kept->IsWaiting());
  EXPECT_EQ(season->Score(), 10);

  Await(season->InitializeTasks(true));
  const DateTime seasonStart = BattlePassUtility::GetSeasonStartTime(*season);
  ASSERT_EQ(season->CurrentDailyTasks().size(), 3u);
  EXPECT_FALSE(baking(*season));
  for (const auto& task : season->CurrentDailyTasks()) {
    EXPECT_EQ(task->CurrentCount(), 0) << task->Uid();
    EXPECT_GT(task->EndTime(), ITimeService::Now()) << task->Uid();
    EXPECT_EQ(task->StartTime(), seasonStart + Days(BattlePassUtility::WholeDays(ITimeService::Now() - seasonStart)))
        << task->Uid();
  }
}

// A record written by the season reads back into an equal season; keys it does not know are logged and skipped.
TEST_F(BattlePassSeasonTest, TheSeasonsRecordReadsBackAsItWasWritten) {
  const auto season = AwaitStartedSeason();
  Await(season->InitializeTasks(true));
  Harvest("corn", 3);
  Json record = Json::Object();
  ASSERT_TRUE(season->TrySerialize(record));
  record.Set("mystery", 1);
  const auto module = BattlePassLocation::ActiveModule();
  season->Release();
  const auto copy = BattlePassUtility::CreateBattlePass(module->LocationEventConfig(), record);
  EXPECT_TRUE(WasLogged(" Unknown BattlePass input key: mystery"));
  EXPECT_EQ(copy->Score(), season->Score());
  EXPECT_EQ(copy->StartedTime(), season->StartedTime());
  EXPECT_EQ(copy->ActivatedTasks().Static.size(), 1u);
  const auto corn = StaticTask(*copy, "bp_harbour_s_corn");
  ASSERT_TRUE(corn);
  EXPECT_EQ(corn->CurrentCount(), 3);
  EXPECT_EQ(corn->RequiredCount(), 10);
  EXPECT_EQ(copy->ActivatedTasks().Daily.size(), 3u);
}

// Items of the feed that cannot be read are skipped alone, each with its warning, and a reply that is no XML gives
// no season; the running season goes on.
TEST_F(BattlePassSeasonTest, TheFeedSkipsItemsThatCannotBeReadOrThatWouldLeadElsewhereInTheState) {
  const auto running = AwaitStartedSeason();
  const auto item = [](const std::string& id, const std::string& extra = {},
                       const std::string& location = "bp_lagoon") {
    return "<item id=\"" + id + "\" battlePassConfigDuration=\"100\" battlePassConfigStartTime=\"1000\" " + extra +
           "><battlePassUID>" + location + "</battlePassUID></item>";
  };
  const std::string reply =
      "<data>" + item("battlepass:a.b") + item("battlepass:") + item("battlepass:x!y") +
      item("battlepass:late", "battlePassConfigEndTime=\"soon\"") +
      item("battlepass:lost", "battlePassConfigEndTime=\"2000\"", "nowhere") +
      "<item id=\"battlepass:short\" battlePassConfigDuration=\"-1\" battlePassConfigStartTime=\"1\" "
      "battlePassConfigEndTime=\"2\"><battlePassUID>bp_lagoon</battlePassUID></item>" +
      item("battlepass:bp_lagoon", "battlePassConfigEndTime=\"2000\"") + "</data>";
  const auto seasons = Await(DownloadBattlePassLocationsModule::ProcessResponse(reply));
  ASSERT_EQ(seasons.size(), 1u);
  EXPECT_EQ(seasons[0]->Uid, "bp_lagoon");
  EXPECT_EQ(seasons[0]->Id, "bp_lagoon");
  EXPECT_EQ(seasons[0]->LocationType, LocationType::BattlePass);
  EXPECT_EQ(seasons[0]->StartTime, DateTime::FromUnixSeconds(1000));
  EXPECT_EQ(seasons[0]->EndTime, DateTime::FromUnixSeconds(2000));
  for (const char* warning :
       {"Location('battlepass:a.b'). Season uid is not usable!", "Location('battlepass:'). Season uid is not usable!",
        "Location('battlepass:x!y'). Season uid is not usable!",
        "Location('battlepass:late'). EndTime value is not uint!",
        "Location('battlepass:lost'). Location config if null!",
        "Location('battlepass:short'). Duration value is not uint!"})
    EXPECT_TRUE(WasLogged(warning)) << warning;

  EXPECT_TRUE(Await(DownloadBattlePassLocationsModule::ProcessResponse("<data><item")).empty());
  EXPECT_TRUE(WasLogged("[DownloadBattlePassLocationsModule] Bad xml data!"));
  RunFor(5s);
  EXPECT_EQ(Season(), running);
  EXPECT_FALSE(StoredSeason()["closed"].As<bool>());
}

// A stored season that cannot be run again goes from the state as the game starts: one that is no record at all,
// and one without the uid of its map. A finished one stays, and the feed's season runs beside them.
TEST_F(BattlePassFeedTest, StoredSeasonsThatCannotRunGoFromTheStateAndFinishedOnesStay) {
  StartWithState(R"({"consumables": {"level": 7, "coin": 100}, "locations": {"town": {"state": "started"}},
    "battlepass": {"events": {
      "odd": 5,
      "blank": {"battlePassUID": " ", "startTime": 1, "startedTime": 0, "endTime": 2, "closed": false},
      "over": {"battlePassUID": "bp_harbour", "startTime": 1, "startedTime": 0, "endTime": 2, "closed": true}}}})");
  ASSERT_TRUE(AwaitStartedSeason());
  const Json events = SavedState()["battlepass"]["events"];
  EXPECT_FALSE(events.Contains("odd"));
  EXPECT_FALSE(events.Contains("blank"));
  EXPECT_EQ(TakeErrors("[BattlePassesDataAdapter] 'battlePassUid' is null!"), 2);
  // The feed is asked before the stored seasons are looked at, and is told of the broken one until it goes.
  TakeErrors("Couldn't find battle pass startedTime for odd");
  EXPECT_TRUE(events["over"]["closed"].As<bool>());
  EXPECT_TRUE(events.Contains("bp_harbour"));
}

}  // namespace
}  // namespace Tidewell

namespace Tidewell {
namespace {

// The premium track is bought through the store: a cancel changes nothing; a purchase turns premium on and writes
// the journal's purchase id with it. The journal's record names the season as its pack, as the store's payment does.
TEST_F(BattlePassSeasonTest, ThePremiumTrackIsBoughtThroughTheStoreOnce) {
  const auto season = AwaitStartedSeason();
  int bought = 0;
  int cancelled = 0;
  _messages += Message::BattlePass::Premium::Bought::Subscribe([&] { ++bought; });
  _messages += Message::BattlePass::Premium::CanceledPurchase::Subscribe([&] { ++cancelled; });

  PurchaseStore::ScriptNextAnswer(StoreAnswer::Cancel);
  EXPECT_FALSE(Await(BuyPremiumBattlePassCommand("battlepass_premium", season, BattlePassSourceType::Offer).Execute()));
  EXPECT_FALSE(season->IsPremium());
  EXPECT_EQ(cancelled, 1);

  // Buy pressed three times while the store works buys once, and a track held is not bought again.
  int tried = 0;
  _messages += Message::BattlePass::Premium::TriedPurchase::Subscribe([&] { ++tried; });
  const auto buy = [&season] {
    return BuyPremiumBattlePassCommand("battlepass_premium", season, BattlePassSourceType::Offer).Execute();
  };
  Unlocked.clear();
  PurchaseStore::ScriptNextAnswer(StoreAnswer::Buy);
  const Task<bool> first = buy();
  const Task<bool> second = buy();
  const Task<bool> third = buy();
  Step();
  const auto record =
      PurchaseRestoreRecord::FromJsonText(Preferences::GetString("PurchaseRestoreService.StoredRecord"));
  ASSERT_TRUE(record);
  EXPECT_EQ(record->Pack(), "bp_harbour");
  const Json journal = Json::Parse(ReadFile(DataFolder() + "/store_journal.json").value_or("{}"));
  ASSERT_EQ(journal["transactions"].Size(), 1u) << journal.ToText();
  EXPECT_EQ(journal["transactions"].Items()[0]["pack"], Json("bp_harbour"));
  EXPECT_TRUE(Await(first));
  EXPECT_FALSE(Await(second));
  EXPECT_FALSE(Await(third));
  EXPECT_FALSE(Await(buy()));
  EXPECT_EQ(tried, 1);
  EXPECT_TRUE(season->IsPremium());
  EXPECT_EQ(bought, 1);
  ASSERT_EQ(Unlocked.size(), 1u) << "the premium reward reached at the start";
  EXPECT_TRUE(Unlocked[0]->IsPremium());
  RunFor(10s);
  const Json state = SavedState();
  EXPECT_EQ(state["battlepass"]["events"]["bp_harbour"]["premium"].As<bool>(), true);
  EXPECT_FALSE(Preferences::HasKey("PurchaseRestoreService.StoredRecord")) << "the journal is done with it";
  EXPECT_TRUE(PurchaseStore::Unfinished().empty());
}

// Every season of the pack passes its own content checks, and names the sound of its premium purchase.
TEST_F(BattlePassSeasonTest, EverySeasonOfThePackPassesItsChecks) {
  for (const std::string uid : {"bp_harbour", "bp_lagoon"}) {
    const auto config = Assets::Load<BattlePassLocationConfig>("Locations/" + uid);
    ASSERT_TRUE(config) << uid;
    EXPECT_EQ(config->Validate(), std::vector<std::string>{}) << uid;
    EXPECT_TRUE(config->RewardsGeneratorConfig() && config->RewardsGeneratorConfig()->Validate().empty()) << uid;
    EXPECT_TRUE(AssetReferenceIsValid(config->PremiumBuyClipReference())) << uid;

    // Every reward of the track is a good, a booster or a decoration the claim can give, or a tier whose draws are.
    std::vector<std::string> tiers;
    std::vector<std::string> goods;
    for (const auto& tier : config->RewardsGeneratorConfig()->TierRewards()) {
      tiers.push_back(tier.Uid);
      goods.insert(goods.end(), tier.Rewards.begin(), tier.Rewards.end());
      goods.push_back(tier.DefaultConsumable);
    }
    const auto& season = config->BattlePassConfig();
    for (const auto& reward : season->Rewards())
      if (std::ranges::find(tiers, reward->Uid()) == tiers.end()) goods.push_back(reward->Uid());
    goods.push_back(season->FinalReward()->Uid());
    goods.insert(goods.end(), season->SpecialRewards().begin(), season->SpecialRewards().end());
    for (const std::string& good : goods) {
      const bool known = Await(ConsumableUtility::TryGetConsumableConfigByUid(good)) ||
                         Await(TryLoadBoosterConsumableConfigCommand{.Uid = good}.Execute()) ||
                         Await(TryLoadLocationItemConfigCommand<LocationItemConfig>(good).Execute()).Config;
      EXPECT_TRUE(known) << uid << ": " << good;
    }
  }
}

// The season's pass, once bought, is greeted with the season's own sound.
TEST_F(BattlePassSeasonTest, ABoughtPassIsHeard) {
  const auto season = AwaitStartedSeason();
  bool heard = false;
  const auto listen = [&] {
    if (const auto audio = Scene::FindFirst<AudioContainer>())
      for (const auto& source : audio->EffectSources())
        heard = heard || (source->IsPlaying() && source->Clip() && source->Clip()->Name() == "LevelUp");
    return heard;
  };
  PurchaseStore::ScriptNextAnswer(StoreAnswer::Buy);
  const Task<bool> bought =
      BuyPremiumBattlePassCommand("battlepass_premium", season, BattlePassSourceType::Offer).Execute();
  RunUntil([&] { return listen() && bought.IsDone(); }, 20s);
  EXPECT_TRUE(bought.Result());
}

// While the store still has to confirm an earlier purchase, the pass is not bought: the journal's alert says so, the
// command answers that nothing was bought, and no error escapes it.
TEST_F(BattlePassSeasonTest, APassBoughtWhileAnotherPurchaseAwaitsTheStoreIsRefused) {
  const auto season = AwaitStartedSeason();
  const auto journal = Session::Service::Get<IPurchaseRestoreService>();
  const std::string earlier = Await(journal->CreateConsumablesRecord("diamonds_tier1", {}, "bank", "diamonds_pouch"));
  const Task<bool> buy =
      BuyPremiumBattlePassCommand("battlepass_premium", season, BattlePassSourceType::Offer).Execute();
  RunFor(31s);
  EXPECT_EQ(TakeErrors("The last purchase is still under way"), 1);
  TakeErrors("Purchase failed");
  Player::Tap("\"OK\"");
  ASSERT_TRUE(buy.IsDone());
  EXPECT_FALSE(Await(buy));
  EXPECT_FALSE(season->IsPremium());
  journal->Clear(earlier);
}

// A paid premium that had not reached the server is granted at the next start, once the season's module has begun
// its season, however early the first screen shows; also from a journal written before its records named their pack.
TEST_F(BattlePassSeasonTest, APaidPremiumLeftByAQuitIsGrantedOnceTheSeasonRuns) {
  AwaitStartedSeason();
  StopGame();
  Preferences::SetString("PurchaseRestoreService.StoredRecord",
                         R"({"id": "r1", "productId": "battlepass_premium", "battlePassPremium": true,
                         "sourceActionName": null, "sourceObjectName": null, "offerUid": null, "offerSlotUid": null,
                         "verified": true, "consumables": {}})");
  // The start logs the journal's steps too.
  Preferences::SetInt(Global::Preferences::LOG_LEVEL_PLAYER_PREFS_KEY, static_cast<int>(LogBuild::Editor));
  StartGame();
  Listen();
  RunUntil([] { return Season() && Season()->IsPremium(); });
  RunFor(10s);
  const Json state = SavedState();
  EXPECT_EQ(state["battlepass"]["events"]["bp_harbour"]["premium"].As<bool>(), true);
  EXPECT_FALSE(Preferences::HasKey("PurchaseRestoreService.StoredRecord"));
  // The log tells which kind of purchase the journal granted.
  EXPECT_TRUE(WasLogged("PurchaseRestoreService AddBattlePassPremium"));
}

}  // namespace
}  // namespace Tidewell

namespace Tidewell {
namespace {

// The season's start, its tasks and their completion reach our own backend with the season's fields.
TEST_F(BattlePassSeasonTest, TheSeasonsEventsReachTheIntake) {
  const auto season = AwaitStartedSeason();
  Await(season->InitializeTasks(true));
  Harvest("corn", 10);
  RunFor(30s);
  std::vector<Json> events;
  for (const AnalyticsRecord& record : Game().Server().Server().Analytics().Records(AnalyticsServer::Intake))
    if (record.Event["type"] == Json("battle_pass")) events.push_back(record.Event);
  const auto find = [&](const std::string& subtype) -> Json {
    for (const Json& event : events)
      if (event["subtype"] == Json(subtype)) return event;
    return Json();
  };
  EXPECT_EQ(find("start")["battlepass_id"].As<std::string>(), "bp_harbour");
  const Json finished = find("task_finished");
  ASSERT_TRUE(finished.IsObject()) << events.size();
  EXPECT_EQ(finished["name"].As<std::string>(), "bp_harbour_s_corn");
  EXPECT_EQ(finished["context_type"].As<std::string>(), "constant");
  EXPECT_EQ(finished["got_ticket"].As<bool>(), false);
  EXPECT_EQ(finished["count"].As<int>(), 10);
  EXPECT_FALSE(finished.Contains("difficulty"));
  EXPECT_EQ(find("reward_available")["context_type"].As<std::string>(), "ordinary");
  for (const Json& event : events)
    if (event["subtype"] == Json("task_start") && event["context_type"] == Json("daily"))
      EXPECT_TRUE(event.Contains("difficulty"));
}

}  // namespace
}  // namespace Tidewell

namespace Tidewell {
namespace {

// The map's location model keeps its values in memory, and only its quests in the player's state.
TEST_F(BattlePassSeasonTest, TheMapsLocationModelKeepsOnlyItsQuests) {
  AwaitStartedSeason();
  const auto locations = Model<ILocationsModel>();
  const auto model = Await(locations->CreateFakeLocationModel("bp_harbour"));
  EXPECT_EQ(model->Counter(), 0);
  model->SetCounter(5);
  model->SetId("run");
  EXPECT_EQ(model->Counter(), 5);
  EXPECT_EQ(model->Id(), "run");
  EXPECT_FALSE(Await(model->GetLocationItemsModel()));
  EXPECT_FALSE(model->TryGetLocationItemsModel());
  EXPECT_FALSE(locations->TryGetLocationModel("bp_harbour")) << "it is no stored location";
  EXPECT_EQ(model->Duration(), TimeSpan{});
  EXPECT_EQ(TakeErrors("has no duration"), 1);

  bool questsInState = false;
  for (const auto& nested : model->CreateNestedModels())
    if (const auto base = As<BaseModel>(nested))
      questsInState = questsInState || base->ModelPath() == "battlepass_temp_quests.quests";
  EXPECT_TRUE(questsInState);
  Cast<BattlePassLocationModel>(model)->SetQuests(Json::Object({{"tutorial:bp_map", Json::Object({{"state", 1}})}}));
  const Json saved = SavedState();
  EXPECT_TRUE(saved["battlepass_temp_quests"]["quests"].Contains("tutorial:bp_map"));
  EXPECT_FALSE(saved.ToText().contains("\"counter\":5"));
  const auto later = Cast<BattlePassLocationModel>(Await(locations->CreateFakeLocationModel("bp_harbour")));
  EXPECT_TRUE(later->Quests().Contains("tutorial:bp_map"));
  EXPECT_EQ(later->Counter(), 0);
}

}  // namespace
}  // namespace Tidewell

namespace Tidewell {
namespace {

// The offers server's sale of the premium track: the last slot's product, discount and goods; the record keeps the
// product and the discount, and a uid listed twice spoils the item.
TEST_F(BattlePassSeasonTest, TheSaleOfThePremiumTrackIsReadFromItsItemAndItsRecord) {
  const auto item = [](const std::string& second) {
    return XmlElement::Parse(R"(<item id="bp_sale" type="segmented_offer" sub_type="battle_pass" duration="259200">
      <chosenOfferPack><type>battle_pass</type><slots>
        <offerSlot><realProductID>first</realProductID><discountText>10%</discountText></offerSlot>
        <offerSlot><realProductID>battlepass_premium_sale</realProductID><discountText>40%</discountText>
          <consumables><entry><string>coin</string><integer>300</integer></entry>)" +
                             second + R"(</consumables></offerSlot></slots></chosenOfferPack></item>)");
  };
  Ref<IOffer> offer;
  ASSERT_TRUE(OfferFactory::TryCreateOffer(item("<entry><string>plank</string><integer>abc</integer></entry>"), offer));
  const auto sale = As<BattlePassOffer>(offer);
  ASSERT_TRUE(sale);
  EXPECT_EQ(sale->ClassName(), "BattlePassServerOffer");
  EXPECT_EQ(sale->Subtype(), std::optional<std::string>("battle_pass"));
  EXPECT_EQ(sale->RealProductId(), "battlepass_premium_sale");
  EXPECT_EQ(sale->DiscountText(), "40%");
  EXPECT_EQ(sale->Consumables(), (std::vector<std::pair<std::string, int>>{{"coin", 300}, {"plank", 0}}));

  Json record = Json::Object();
  ASSERT_TRUE(sale->TrySerialize(record));
  Ref<IOffer> restored;
  bool valid = false;
  ASSERT_TRUE(OfferFactory::TryCreateOffer("bp_sale", record, restored, valid));
  const auto again = As<BattlePassOffer>(restored);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->RealProductId(), "battlepass_premium_sale");
  EXPECT_EQ(again->DiscountText(), "40%");
  EXPECT_TRUE(again->Consumables().empty()) << "the goods come with the next reply";

  Ref<IOffer> spoiled;
  EXPECT_ANY_THROW(
      OfferFactory::TryCreateOffer(item("<entry><string>coin</string><integer>1</integer></entry>"), spoiled));
}

}  // namespace
}  // namespace Tidewell

namespace Tidewell {
namespace {

// A decoration is given in the count that its reward shows, once.
TEST_F(BattlePassSeasonTest, ADecorationRewardIsGivenInItsFullCountOnce) {
  const auto season = AwaitStartedSeason();
  Await(AddBattlePassScoreCommand(500).Execute());
  const auto pending = [&](const std::string& uid) {
    return std::ranges::find_if(season->Rewards(), [&](const auto& reward) { return reward->Uid() == uid; });
  };
  const int benches = Count("bench");
  ASSERT_NE(pending("bench"), season->Rewards().end());
  Await(AddBattlePassRewardCommand(*pending("bench"), {}, {}).Execute());
  EXPECT_EQ(Count("bench"), benches + 2);
  EXPECT_EQ(pending("bench"), season->Rewards().end());

  Restart();
  const auto again = AwaitStartedSeason();
  EXPECT_TRUE(std::ranges::none_of(again->Rewards(), [](const auto& reward) { return reward->Uid() == "bench"; }))
      << "it is not offered again";
  EXPECT_EQ(Count("bench"), benches + 2);
}

}  // namespace
}  // namespace Tidewell

namespace Tidewell {
namespace {

// The season's final reward, claimed, asks for a rating; no other reward does.
TEST_F(BattlePassSeasonTest, ClaimingTheFinalRewardAsksForARating) {
  const auto season = AwaitStartedSeason();
  // The season's start popup comes first; the rating waits behind it.
  RunUntil([] { return Session::Service::Get<IUiService>()->ElementIsShown<UniversalStartEventPopupModel>(); });
  Player::Tap("Play");
  RunFor(1s);
  Await(AddBattlePassScoreCommand(1000).Execute());
  const auto asked = [this] {
    RunFor(1s);
    return Session::Service::Get<IUiService>()->ElementIsShown<RateUsPopupModel>();
  };
  const auto coins = season->Rewards().front();
  Await(AddBattlePassRewardCommand(coins, {}, {}).Execute());
  EXPECT_FALSE(asked());
  const auto final = *std::ranges::find_if(season->Rewards(), [](const auto& reward) { return reward->IsFinal(); });
  const Task<> claim = AddBattlePassRewardCommand(final, {}, {}).Execute();
  RunFor(1s);
  Player::Click("GiveRewardPopupModel");  // The diamonds are special: they are picked up from their popup.
  Await(claim);
  EXPECT_TRUE(asked());
}

}  // namespace
}  // namespace Tidewell

namespace Tidewell {
namespace {

// A temporary booster won on the path runs until the season's end, though it also stands as a consumable in other
// rewards; it is claimed before its popup waits for the pick-up.
TEST_F(BattlePassSeasonTest, ATemporaryBoosterRewardLastsUntilTheSeasonsEnd) {
  const auto season = AwaitStartedSeason();
  Await(AddBattlePassScoreCommand(500).Execute());
  const auto pending = [&] {
    return std::ranges::find_if(season->Rewards(),
                                [](const auto& reward) { return reward->Uid() == "booster_boat_benefit"; });
  };
  ASSERT_NE(pending(), season->Rewards().end());
  AddBattlePassRewardCommand(*pending(), {}, BattlePassUtility::GetExpirationInterval(*season)).Execute().Forget();
  RunUntil([] { return Session::Service::Get<IUiService>()->ElementIsShown<GiveRewardPopupModel>(); });
  EXPECT_EQ(pending(), season->Rewards().end()) << "claimed while its popup still shows";
  RunFor(5s);
  const Json booster = SavedState()["boosters"]["boat_order_benefit"];
  EXPECT_NEAR(booster["endTime"].As<double>(), static_cast<double>(season->EndTime()), 5) << "not the booster's hour";
}

}  // namespace
}  // namespace Tidewell

namespace Tidewell {
namespace {

// A booster or a decoration leaves the pending list in the write that gives it: the first state the server holds
// with it no longer offers the reward.
TEST_F(BattlePassSeasonTest, ABoosterOrADecorationRewardAndItsClaimReachTheServerInOneWrite) {
  struct Case {
    std::string Reward;
    std::function<int(const Json& state)> Held;
  };
  const std::vector<Case> cases = {
      {"booster_boat_benefit",
       [](const Json& state) { return state["boosters"].Contains("boat_order_benefit") ? 1 : 0; }},
      {"bench", [](const Json& state) { return state["consumables"].Get<int>("bench", 0); }},
  };
  const auto season = AwaitStartedSeason();
  Await(AddBattlePassScoreCommand(500).Execute());
  RunFor(10s);
  for (const auto& [uid, held] : cases) {
    SCOPED_TRACE(uid);
    const int before = held(Server().PlayerState());
    const auto pending =
        std::ranges::find_if(season->Rewards(), [&](const auto& reward) { return reward->Uid() == uid; });
    ASSERT_NE(pending, season->Rewards().end());
    AddBattlePassRewardCommand(*pending, {}, BattlePassUtility::GetExpirationInterval(*season)).Execute().Forget();
    int frame = 0;
    for (; frame < 2000; ++frame) {
      Step();
      const Json state = Server().PlayerState();
      if (held(state) == before) continue;
      const Json rewards = state["battlepass"]["events"]["bp_harbour"]["rewards"];
      EXPECT_TRUE(std::ranges::none_of(rewards.Items(), [&](const Json& reward) {
        return reward["i"].As<std::string>() == uid;
      })) << rewards.ToText();
      break;
    }
    EXPECT_LT(frame, 2000) << "the reward never reached the server";
  }
}

}  // namespace
}  // namespace Tidewell
