#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <ranges>
#include <regex>
#include <set>
#include <span>
#include <thread>

#include "base/bytes/files.h"
#include "base/math/random.h"
#include "base/text/format.h"
#include "engine/device/platform.h"
#include "engine/loop/time.h"
#include "engine/loop/waits.h"
#include "engine/mobile/ad_sdk.h"
#include "engine/mobile/purchase_store.h"
#include "engine/storage/preferences.h"
#include "game/analytics/advertising/ad_provider.h"
#include "game/battle_pass/commands/battle_pass_premium_commands.h"
#include "game/battle_pass/commands/battle_pass_score_commands.h"
#include "game/battle_pass/map/battle_pass_location_loading.h"
#include "game/battle_pass/map/i_battle_pass_location_module.h"
#include "game/battle_pass/season/battle_pass_reward.h"
#include "game/battle_pass/season/battle_pass_utility.h"
#include "game/commerce/bank/commands/bank_commands.h"
#include "game/commerce/bank/configs/bank_items_config.h"
#include "game/commerce/bank/provider/i_bank_provider.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/location/camera/focus_camera_command.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/loading/i_location_loading_handler.h"
#include "game/location/loading/location_loading_commands.h"
#include "game/location/loading/place_loads.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/narrative/quests/i_quest.h"
#include "game/narrative/quests/i_quests_service.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "game/regatta/config/regatta_season_info.h"
#include "game/regatta/logic/i_regatta_provider.h"
#include "game/regatta/logic/regatta_models.h"
#include "game/regatta/logic/regatta_task.h"
#include "game/regatta/server/regatta_response.h"
#include "game/services/content/commands/consumable_config_commands.h"
#include "game/social/chat/commands/chat_commands.h"
#include "game/social/chat/i_chat_service.h"
#include "game/social/chat/messages/chat_messages.h"
#include "game/social/clans/neighborhood_commands.h"
#include "game/social/people/visit_friend_commands.h"
#include "server/chat/chat_server.h"
#include "server/local_server.h"
#include "server/neighborhood/clan_store.h"
#include "tests/support/profile_test.h"
#include "tools/journey/player.h"
#include "tools/journey/screen_search.h"

namespace Tidewell {
namespace {

// A grown farm with the lesson behind it, goods for the pier's orders, the way to the islands open and the events
// schedule running.
constexpr char FARM[] = R"({"firstName": "Ada", "locations": {"town": {"state": "started"}},
  "quests": {"closed": ["sow_wheat", "wait_wheat", "harvest_wheat", "build_feed_mill", "feed_hens", "cook_dish",
    "fill_order", "quest:location_1_open_tutorial"], "lastClosed": "fill_order"},
  "persistentData": {"expeditions_available": "true", "welcome_heard": "yes"},
  "consumables": {"level": 6, "coin": 2000, "diamond": 50, "energy": 200, "wheat": 60, "corn": 60, "bread": 20,
    "carrot": 20, "egg": 20}})";

// What the playing copy tells the test, one record to a write, so that a kill never leaves half of one.
struct Report {
  enum class Kind : int32_t { Mark, Paid, Claimed, Done, Failed };
  Kind What = Kind::Mark;
  int32_t Mark = 0;
  double At = 0;  // in milliseconds of the game's clock
  char Text[240] = {};
  char Store[64] = {};  // of a payment: the product the store took
};
static_assert(sizeof(Report) < PIPE_BUF);

void Tell(int pipe, Report report) {
  report.At = TotalMilliseconds(Time::RealTime());
  if (pipe >= 0 && ::write(pipe, &report, sizeof report) != sizeof report) std::_Exit(4);
}

void Tell(int pipe, Report::Kind what, const std::string& text) {
  Report report{.What = what};
  std::strncpy(report.Text, text.c_str(), sizeof report.Text - 1);
  Tell(pipe, report);
}

// A good that nothing else touches, set anew every tenth of a second: the clock by which the loss is measured.
constexpr char MARK[] = "kill_mark";

int nextMark = 0;  // in the copy

// What a claim of a season's reward is told as, before the reward's uid. Each reward of the season pays a good of its
// own, one of it, which nothing else pays: `RewardGood` and its index in the season's track.
constexpr std::string_view SeasonRewardClaim = "season reward ";
constexpr char SEASON[] = "bp_harbour";
std::string RewardGood(int index) { return Format("kill_reward_{}", index); }

// For as long as the session lasts.
Task<> MarkTheTime(int pipe) {
  const CancellationToken session = Session::Token();
  const auto config = co_await LoadConsumableConfigCommand<ConsumableConfig>(MARK).Execute();
  for (;;) {
    // Told first, since the change may reach the server before the command returns.
    const int mark = nextMark++;
    Tell(pipe, {.What = Report::Kind::Mark, .Mark = mark});
    co_await SetConsumablesCommand{.Consumables = {{config, mark}}, .SourceActionName = "test"}.Execute();
    co_await Delay(100ms, session);
  }
}

// A copy of the test process plays the farm at random: it trades at the pier, buys diamonds with the store answering
// at random, watches the town's video, claims quests and travels to the event island and to Misty Cove, while a mark
// changes every tenth of a second. It is killed at a random moment, and the next start must find a farm that loads,
// has every change but those of the last send interval (four seconds, and the frame in which the timer ends), and
// holds every purchase that the store took, once, and none that it did not.
class KillTest : public ProfileTest {
protected:
  KillTest() {
    RunsEvents = true;
    SetContent("test/Consumables/kill_mark.json", R"({"$type": "ConsumableConfig"})");
    // The pack that the copy buys brings one of a good of its own beside its diamonds, so that its grants can be
    // counted whatever else pays diamonds meanwhile.
    SetContent("test/Consumables/kill_token.json", R"({"$type": "ItemConsumableConfig"})");
    // The good of the bot's help request that the season's copy gives to, which nothing else pays or takes.
    SetContent("test/Consumables/kill_gift.json", R"({"$type": "ItemConsumableConfig", "_sellPrice": 2})");
    std::string bank = ReadFile("content/commerce/bank/Bank/Items.json").value();
    const std::string bundles = R"("_bankBundles": [)";
    bank.insert(bank.find(bundles) + bundles.size(), R"(
      { "$type": "BankBundle", "_uid": "kill_pack", "_priceCurrencyUid": "diamonds_tier1", "_quantity": 20, "_index": 9,
        "_weight": 1, "_animationName": "idle", "_skeletonData": "Bank/Previews/Diamonds1",
        "_bundleNameLocalizationKey": "bank.bundle.gem_hoard",
        "_additionalItemAttachmentContainer": { "$type": "AttachmentContainer", "_attachments": [
          { "$type": "ItemConsumableAttachment", "_consumableConfig": "Consumables/kill_token", "_count": 1 }] } },)");
    SetContent("commerce/bank/Bank/Items.json", bank);
  }

  // The number of kills: a few in the suite; TIDEWELL_KILLS=100 for the long run.
  static int Kills() {
    const char* kills = std::getenv("TIDEWELL_KILLS");
    return kills ? std::max(1, std::atoi(kills)) : 4;
  }

  // Runs in the copy, which never returns.
  [[noreturn]] void PlayUntilKilled(int pipe, int base, uint64_t seed) {
    _pipe = pipe;
    nextMark = base;
    try {
      StartGame();
      Player::SetClosesAds(false);
      const Subscription paid = PurchaseStore::Purchased().Subscribe([pipe](const StoreReceipt& receipt) {
        Report report{.What = Report::Kind::Paid};
        std::strncpy(report.Text, receipt.TransactionId.c_str(), sizeof report.Text - 1);
        std::strncpy(report.Store, receipt.StoreId.c_str(), sizeof report.Store - 1);
        Tell(pipe, report);
      });
      MarkTheTime(pipe).Forget();
      Random random(seed);
      const std::span<const char* const> actions =
          _isSeason ? std::span<const char* const>(SEASON_ACTIONS) : std::span<const char* const>(ACTIONS);
      // A season's copy claims a reward first, so that every run tries a claim killed before or after its write.
      for (bool isFirst = true;; isFirst = false) {
        const int drawn = random.Range(0, static_cast<int>(actions.size()));
        const int action = isFirst && _isSeason ? SeasonRewardAction : drawn;
        try {
          _isSeason ? ActInSeason(action, random) : Act(action, random);
          Tell(pipe, Report::Kind::Done, actions[action]);
        } catch (const std::exception& error) {
          Tell(pipe, Report::Kind::Failed, Format("{} in {}: {}", actions[action], Where(), error.what()));
        }
        try {
          Player::CloseAds();
          Tidy();
        } catch (const std::exception& error) {
          Tell(pipe, Report::Kind::Failed, Format("tidying: {}", error.what()));
        }
      }
    } catch (const std::exception& error) {
      Tell(pipe, Report::Kind::Failed, Format("the copy stopped playing: {}", error.what()));
    } catch (...) {
      Tell(pipe, Report::Kind::Failed, "the copy stopped playing");
    }
    std::_Exit(3);
  }

  static constexpr std::array<const char*, 6> ACTIONS = {"trade", "buy", "video", "claim", "trip", "wait"};
  // A farm in a clan that races: a visit, a chat line, a race task taken or done, the season pass bought, a reward of
  // its track claimed, a trip.
  static constexpr std::array<const char*, 8> SEASON_ACTIONS = {"visit", "chat",   "gift", "task",
                                                                "pass",  "reward", "trip", "wait"};
  static constexpr int SeasonRewardAction = 5;

  void Act(int action, Random& random) {
    switch (action) {
      case 0:
        return TradeAtThePier();
      case 1:
        return BuyDiamonds(random);
      case 2:
        return WatchTheTownsVideo();
      case 3:
        return ClaimAQuest();
      case 4:
        return Travel(random.Range(0, 2) == 0 ? "event_1" : "location_1");
      default:
        return Player::Wait(Milliseconds(random.Range(0, 3000)));
    }
  }

  void ActInSeason(int action, Random& random) {
    switch (action) {
      case 0:
        return VisitAFriend();
      case 1:
        return SendAChatLine(random);
      case 2:
        return GiveToTheBotsRequest();
      case 3:
        return TakeOrCompleteARaceTask();
      case 4:
        return BuyTheSeasonPass(random);
      case 5:
        return ClaimASeasonReward();
      case 6:
        return Travel("event_1");
      default:
        return Player::Wait(Milliseconds(random.Range(0, 3000)));
    }
  }

  void VisitAFriend() {
    if (Where() != "town") throw Error("the player is away");
    VisitFriendCommand("bot_state_id").Execute().Forget();
    Player::Wait(3s);
    Await(LoadTownCommand{}.Execute());
    Player::Wait(2s);
    if (!LocationUtility::IsInTown()) throw Error("the way home ended elsewhere");
  }

  void SendAChatLine(Random& random) {
    Await(SendChatMessageCommand(Format("Ahoy {}", random.Range(0, 1000))).Execute());
    Player::Wait(1s);
  }

  // One piece to the bot's request, which asks for more than the copy can give.
  void GiveToTheBotsRequest() {
    const auto chat = Session::Service::Get<IChatService>();
    Await(chat->RequestNewMessages());
    for (const Ref<ChatMessage>& message : chat->Messages())
      if (const auto request = As<ConsumableRequestMessage>(message); request && request->ServerId == _giftRequest) {
        Await(GiveConsumablesCommand(request).Execute());
        Player::Wait(1s);
        return;
      }
    throw Error("the chat holds no request of the bot");
  }

  void TakeOrCompleteARaceTask() {
    const auto regatta = Session::Provider::TryGet<IRegattaProvider>();
    if (!regatta) throw Error("the regatta is not at hand here");
    if (const auto task = regatta->CurrentTask()) {
      task->CheatComplete();
      Player::Wait(2s);
      return;
    }
    const auto boat = regatta->GetSelfRegattaBoat();
    if (!boat) throw Error("the clan's boat is not in the race");
    for (const auto& task : boat->Tasks())
      if (task->State() == RegattaTaskState::StateInactive) {
        Await(regatta->TakeTask(task->Uid()));
        Player::Wait(1s);
        return;
      }
    throw Error("no task is free");
  }

  void BuyTheSeasonPass(Random& random) {
    const auto season = BattlePassLocation::ActiveSeason();
    if (!season) throw Error("no season runs");
    if (season->IsPremium()) throw Error("the pass is bought");
    if (_passPurchase && !_passPurchase->IsDone()) throw Error("a purchase is under way");
    const StoreAnswer answer =
        std::array{StoreAnswer::Buy, StoreAnswer::Cancel, StoreAnswer::Fail}[static_cast<size_t>(random.Range(0, 3))];
    PurchaseStore::ScriptNextAnswer(answer, "The card was declined");
    _passPurchase = BuyPremiumBattlePassCommand("battlepass_premium", season, BattlePassSourceType::Offer).Execute();
    Player::Wait(3s);
  }

  void ClaimASeasonReward() {
    const auto season = BattlePassLocation::ActiveSeason();
    if (!season) throw Error("no season runs");
    Await(AddBattlePassScoreCommand(40).Execute());
    const BattlePassRewards rewards = BattlePassUtility::GetUnclaimedRewards(*season);
    for (const auto& reward : rewards) {
      if (reward->Score() > season->Score() || (reward->IsPremium() && !season->IsPremium())) continue;
      Await(AddBattlePassRewardCommand(reward, {}, BattlePassUtility::GetExpirationInterval(*season)).Execute());
      Tell(_pipe, Report::Kind::Claimed, std::string(SeasonRewardClaim) + reward->Uid());
      Player::Wait(1s);
      return;
    }
    throw Error("no reward is reached");
  }

  void TradeAtThePier() {
    SetCount("wheat", 60);
    SetCount("corn", 60);
    const auto piers = LocationItemsUtility::Provider()->TryGetLocationItems("wooden_pier");
    if (piers.empty()) throw Error("the town has no pier");
    Await(FocusCameraCommand{.Target = piers.at(0)}.Execute());
    Player::Tap("item:wooden_pier");
    Player::Wait(1s);
    Player::Tap("PierPopupModel/Body/Side/Open/Trade");
    Player::Wait(2s);
  }

  void BuyDiamonds(Random& random) {
    const auto bank = Await(Session::Provider::RunAndGet<IBankProvider>());
    const auto pack = bank->GetCurrencyItemsInfo("diamond")->TryGetItem("kill_pack");
    const StoreAnswer answer = std::array{StoreAnswer::Buy, StoreAnswer::Buy, StoreAnswer::Cancel,
                                          StoreAnswer::Fail}[static_cast<size_t>(random.Range(0, 4))];
    // As the store's sheet and the bank's popups let a player start no second purchase before the first has ended.
    if (_purchase && !_purchase->IsDone()) throw Error("a purchase is under way");
    if (LookFor("AlertMessageModel").IsVisible) throw Error("an alert covers the bank");
    PurchaseStore::ScriptNextAnswer(answer, "The card was declined");
    _purchase = BuyBankItemCommand{.CommodityUid = "diamond", .BankItem = pack}.Execute();
    Player::Wait(4s);
  }

  void WatchTheTownsVideo() {
    const auto ads = Await(Session::Provider::RunAndGet<IAdProvider>());
    const auto offer = Await(ads->TryGetAvailablePromotionalByPlacement(AdPlacementType::TownShortOffer));
    if (!offer) throw Error("no video is offered");
    ads->TryShowPromotion(offer, nullptr, {}, false);
    Player::Tap("ConfirmPopup/Watch");  // The offer asks first.
    Player::Wait(16s);
    if (AdSdk::IsShowing()) Player::Tap("Screen/Close");
  }

  // As the quest popup does once the player has done its tasks: close, then claim, in the town or on an island.
  void ClaimAQuest() {
    const auto quests = Session::Service::Get<IQuestsService>();
    for (const Ref<IQuest>& quest : quests->Quests()) {
      if (quest->CurrentState() != QuestState::Started || quest->SkipClaimReward()) continue;
      quests->ForceCompleteQuest(quest->Uid());
      Step(2);
      if (quest->CurrentState() != QuestState::Completed) continue;
      Await(quest->Close());
      Await(quest->ClaimRewards());
      Tell(_pipe, Report::Kind::Claimed, quest->Uid());
      return;
    }
    throw Error("no quest is running");
  }

  void Travel(std::string to) {
    if (Where() != "town") to = "town";
    const auto [started, loading] = Await(LoadLocationCommand(to).Execute());
    if (started && loading) Await(loading->WaitCompletion());
    Player::Wait(2s);
    if (Where() == to) return;
    // Stranded between the two, the player is told so, and reloads.
    const std::string where = Where();
    ReloadGame();
    MarkTheTime(_pipe).Forget();
    throw Error(
        Format("the trip to {} {}, and the player stands in '{}'", to, started ? "ended" : "was refused", where));
  }

  // The player's own place, or the location's uid; none on the season's map.
  static std::string Where() { return LocationUtility::IsInTown() ? "town" : LocationUtility::GetCurrentLocationUid(); }

  // Closes whatever came over the map: the store's refusal, a level's popup, a reward's, an island's start. The popup
  // of a season pass bought in the town opens the season's map as it closes: the player waits for it, and goes home
  // from it as its Home does, since the trips and the rest of the play start from the town.
  void Tidy() {
    if (LookFor("AlertMessageModel/Body/ButtonRow/Ok").IsVisible) Player::Tap("AlertMessageModel/Body/ButtonRow/Ok");
    for (int tap = 0; tap < 5 && LookFor("Veil").IsVisible; ++tap) {
      Player::Back();
      Player::Wait(500ms);
    }
    RunUntil([] { return !PlaceLoads::Runs(); });
    if (BattlePassLocation::IsMapLoaded()) Await(CloseBattlePassLocationCommand{}.Execute());
  }

  int _pipe = -1;
  bool _isSeason = false;
  int _rewards = 0;  // in the season's track
  int64_t _clan = 0;
  int64_t _giftRequest = 0;
  std::optional<Task<>> _purchase;
  std::optional<Task<bool>> _passPurchase;

  static std::string LastPurchaseStory(const std::vector<Report>& reports) {
    std::string story;
    for (const Report& report : reports)
      if (report.What == Report::Kind::Paid || std::string_view(report.Text).starts_with("buy") ||
          std::string_view(report.Text).starts_with("pass"))
        story += Format("\n  {:.0f} {} {} {}", report.At, static_cast<int>(report.What), report.Text, report.Store);
    return story;
  }

  // The transactions that the store took as the copy died, with their products: those it confirmed, and those it had
  // its Buy for, which it confirms at the next start.
  std::map<std::string, std::string> TakenInTheJournal() const {
    std::map<std::string, std::string> taken;
    const auto text = ReadFile(DataFolder() + "/store_journal.json");
    if (!text) return taken;
    for (const Json& entry : Json::Parse(*text)["transactions"].Items())
      if (const auto state = entry["state"].As<std::string>(); state == "answered" || state == "purchased")
        taken.emplace(entry["id"].As<std::string>(), entry["storeId"].As<std::string>());
    return taken;
  }

  void KillAtRandom(const char* farm);

  // A bot of the clan asks for more of the gift's good than the copy holds.
  int64_t AskTheClanForGifts() {
    const auto members = Server().Server().Clans().Members(_clan);
    const auto bot = std::ranges::find_if(members, [](const ClanMember& member) { return member.IsBot; });
    if (bot == members.end()) throw Error("the clan has no bot");
    return Server()
        .Server()
        .Chat()
        .AddItem(_clan, bot->Player,
                 Json::Object({{"type", "request"},
                               {"neighborhoodID", _clan},
                               {"consumable", "kill_gift"},
                               {"amount", 1000},
                               {"requestEndTime", ITimeService::Now().UnixSeconds() + 86'400},
                               {"helpers", Json::Array()}}),
                 ITimeService::Now())
        .Get<int64_t>("_id");
  }

  // How often the chat server lists the player among the helpers of the bot's request.
  int GiftsCounted(const Json& state) {
    for (const Json& item : Server().Server().Chat().Items(_clan))
      if (item.Get<int64_t>("_id") == _giftRequest)
        return static_cast<int>(std::ranges::count(item["helpers"].Items(), state["_id"]));
    return -1;
  }
};

// The same farm in a clan of bots that races, with the season pass's season running.
class SeasonKillTest : public KillTest {
protected:
  SeasonKillTest() {
    RunsBattlePasses = true;
    _isSeason = true;
    const std::string file = Format("battle_pass/seasons/{0}/Locations/{0}.json", SEASON);
    std::string season = ReadFile("content/" + file).value();
    const size_t from = season.find(R"("_rewards": [)");
    const size_t to = season.find(']', from);
    std::string track = season.substr(from, to - from);
    std::string paid;
    for (std::smatch reward; std::regex_search(track, reward, std::regex(R"("_uid": "[^"]*")"));) {
      const int index = _rewards++;
      SetContent(Format("test/Consumables/{}.json", RewardGood(index)), R"({"$type": "ItemConsumableConfig"})");
      paid += reward.prefix().str() + Format(R"("_uid": "{}")", RewardGood(index));
      track = reward.suffix().str();
    }
    paid = std::regex_replace(paid + track, std::regex(R"("_count": [0-9]+)"), R"("_count": 1)");
    SetContent(file, season.replace(from, to - from, paid));
  }
};

// Level 15, with the clan house and the yacht club standing.
constexpr char SEASON_FARM[] = R"({"firstName": "Ada", "locations": {"town": {"state": "started", "location_items":
    {"9001": {"uid": "clan_house", "col": 24, "row": 26, "state": "idle"},
     "9002": {"uid": "yacht_club", "col": 30, "row": 20, "state": "idle"}}}},
  "quests": {"closed": ["sow_wheat", "wait_wheat", "harvest_wheat", "build_feed_mill", "feed_hens", "cook_dish",
    "fill_order", "quest:location_1_open_tutorial"], "lastClosed": "fill_order"},
  "persistentData": {"expeditions_available": "true", "welcome_heard": "yes"},
  "consumables": {"level": 15, "coin": 2000, "diamond": 50, "energy": 200, "wheat": 60, "corn": 60,
    "kill_gift": 500}})";

// The town's quests are listed as closed; an island's keep their states in its own record.
bool IsClosed(const Json& state, const std::string& uid) {
  if (std::ranges::any_of(state["quests"]["closed"].Items(), [&](const Json& closed) { return closed == Json(uid); }))
    return true;
  if (!state["locations"].IsObject()) return false;
  for (const auto& [location, record] : state["locations"].Members())
    if (record["quests"].IsObject() && record["quests"][uid]["state"] == Json("closed")) return true;
  return false;
}

TEST_F(KillTest, AKilledGameLosesAtMostTheLastSendIntervalAndKeepsWhatTheStoreTook) { KillAtRandom(FARM); }

TEST_F(SeasonKillTest, AKilledGameInAClanThatRacesLosesAtMostTheLastSendIntervalAndKeepsWhatTheStoreTook) {
  KillAtRandom(SEASON_FARM);
}

void KillTest::KillAtRandom(const char* farm) {
  const int kills = Kills();
  const double sendInterval = 4000 + TotalMilliseconds(FrameLength);
  std::mt19937 random(16);
  std::vector<double> losses;
  size_t purchases = 0;
  int claims = 0;
  std::map<std::string, int> done;  // of each kind of action, over all the kills
  std::set<std::string> failures;
  for (int kill = 0; kill < kills; ++kill) {
    SCOPED_TRACE(Format("kill {}", kill));
    const int base = 50'000 * (kill + 1);  // so that what a run saved is told from what one before it did
    StartWithState(farm);                  // A new one each time, with quests to claim.
    if (_isSeason) {
      _clan = JoinBotClanBeforeTheRace();  // the clan's boat sails with the player
      _giftRequest = AskTheClanForGifts();
    }
    SavedState();
    StopGame();
    RestartEngine();  // No thread and no open database may be copied into the child.
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    // The child dies without tidying up: the folders it makes for itself lie in one that this side removes.
    const TemporaryFolder childsFolders;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::setenv("TMPDIR", childsFolders.Path().c_str(), 1);
      ::close(pipe[0]);
      PlayUntilKilled(pipe[1], base, random());
    }
    ::close(pipe[1]);
    // Read while it plays, for a full pipe would hold it up.
    std::vector<Report> reports;
    const auto readReports = [&] {
      for (Report report{}; ::read(pipe[0], &report, sizeof report) == sizeof report;) reports.push_back(report);
    };
    ::fcntl(pipe[0], F_SETFL, O_NONBLOCK);
    // At a random moment after the first mark, since a start takes a while under the sanitizers.
    const auto giveUp = std::chrono::steady_clock::now() + 60s;
    while (reports.empty() && std::chrono::steady_clock::now() < giveUp) {
      readReports();
      std::this_thread::sleep_for(5ms);
    }
    const auto killAt =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(std::uniform_int_distribution(0, 6000)(random));
    while (std::chrono::steady_clock::now() < killAt) {
      readReports();
      std::this_thread::sleep_for(5ms);
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    readReports();
    ::close(pipe[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << (reports.empty() ? "" : reports.back().Text);
    std::map<std::string, std::string> taken;  // the transaction and its product
    for (const Report& report : reports) {
      if (report.What == Report::Kind::Paid) taken.emplace(report.Text, report.Store);
      if (report.What == Report::Kind::Done) ++done[report.Text];
      if (report.What == Report::Kind::Failed) failures.insert(report.Text);
    }
    taken.merge(TakenInTheJournal());
    const std::string atTheKill = Format(
        "\nthe store's journal: {}\nthe purchase's record: {}",
        ReadFile(DataFolder() + "/store_journal.json").value_or("none"),
        Json::Parse(ReadFile(DataFolder() + "/preferences.json").value_or("{}"))["PurchaseRestoreService.StoredRecord"]
            .ToText());
    purchases += taken.size();

    RestartEngine();
    StartGame();
    // Whatever the store delivers again is granted and finished meanwhile.
    RunFor(20s);
    const Json state = SavedState();
    EXPECT_EQ(state["firstName"], Json("Ada"));
    // An island's own goods are kept in a table of their own under its uid.
    const auto expectNotBelowZero = [](const Json& counts, const auto& self) -> void {
      for (const auto& [uid, count] : counts.Members())
        if (count.IsObject())
          self(count, self);
        else
          EXPECT_GE(count.As<int>(), 0) << "the count of " << uid << " is below zero";
    };
    expectNotBelowZero(state["consumables"], expectNotBelowZero);
    std::set<std::string> granted;
    if (state["purchases"].IsObject())
      for (const auto& [id, product] : state["purchases"].Members()) granted.insert(id);
    std::set<std::string> takenIds;
    for (const auto& [id, product] : taken) takenIds.insert(id);
    EXPECT_EQ(granted, takenIds) << "the farm's purchases differ from what the store took; the copy's last purchase: "
                                 << LastPurchaseStory(reports);
    EXPECT_EQ(state.Get<int>("realSpentTimes"), static_cast<int>(taken.size()));
    const auto passes = std::ranges::count_if(
        taken | std::views::values, [](const std::string& product) { return product.ends_with("battlepass.premium"); });
    // A pack whose box was still unopened at the kill has its goods owed: the start lists them as still the player's,
    // to be paid at that list's Collect, which no one taps here.
    const auto count = [](const Json& value) { return value.IsNull() ? 0 : value.As<int>(); };
    const int owedTokens = count(state["custom"]["onStartLevelupDrop"]["kill_token"]);
    EXPECT_EQ(count(state["consumables"]["kill_token"]) + owedTokens, static_cast<int>(std::ssize(taken) - passes))
        << "the packs granted differ from what the store took (" << owedTokens << " of them owed); "
        << LastPurchaseStory(reports) << atTheKill;
    if (_isSeason) {
      // A gift to the bot's request costs its piece exactly when the chat server counted it, and is paid once.
      const int gifts = GiftsCounted(state);
      EXPECT_EQ(state["consumables"].Get<int>("kill_gift"), 500 - gifts) << "a gift's piece is lost or kept";
      EXPECT_EQ(state.Get<int>("neighborHelps", 0), gifts) << "a gift is paid otherwise than once";
      EXPECT_TRUE(state["chatGifts"].IsNull() || state["chatGifts"].Size() == 0) << state["chatGifts"].ToText();
      EXPECT_LE(passes, 1) << "the season pass was taken twice";
      bool isPremium = false;
      if (const Json& seasons = state["battlepass"]["events"]; seasons.IsObject())
        for (const auto& [uid, season] : seasons.Members()) isPremium = isPremium || season.Get<bool>("premium", false);
      EXPECT_EQ(isPremium, passes == 1) << "the season pass is held otherwise than the store took it; "
                                        << LastPurchaseStory(reports) << atTheKill;
      // Each reward of the track is paid once or not at all, and one that is paid waits to be claimed no more.
      const Json& pending = state["battlepass"]["events"][SEASON]["rewards"];
      for (int index = 0; index < _rewards; ++index) {
        const std::string good = RewardGood(index);
        const int held = count(state["consumables"][good]);
        EXPECT_LE(held, 1) << "the season's reward " << good << " was paid " << held << " times";
        if (held > 0 && pending.IsArray())
          EXPECT_TRUE(
              std::ranges::none_of(pending.Items(), [&](const Json& reward) { return reward["i"] == Json(good); }))
              << "the season's reward " << good << " was paid and is offered again";
      }
    }
    EXPECT_TRUE(PurchaseStore::Unfinished().empty())
        << "a payment is left unfinished; " << LastPurchaseStory(reports) << atTheKill;
    EXPECT_FALSE(Preferences::HasKey("PurchaseRestoreService.StoredRecord") &&
                 Json::Parse(Preferences::GetString("PurchaseRestoreService.StoredRecord"))["verified"] == Json(true))
        << "a paid purchase is left to restore";
    const Json& mark = state["consumables"][MARK];
    const int saved = mark.IsNull() ? 0 : mark.As<int>();
    StopGame();

    std::vector<Report> marks;
    std::ranges::copy_if(reports, std::back_inserter(marks),
                         [](const Report& report) { return report.What == Report::Kind::Mark; });
    ASSERT_FALSE(marks.empty()) << "the game made no change";
    EXPECT_LE(reports.back().At - marks.back().At, 1000) << "the mark stopped while the game played on";
    const auto kept = std::ranges::find(marks, saved, &Report::Mark);
    if (kept == marks.end() && saved >= base) {
      ADD_FAILURE() << "the farm has the mark " << saved << ", which the game never set";
      continue;
    }
    // Lost: the time from the first mark that did not survive to the last one made.
    const auto firstLost = kept == marks.end() ? marks.begin() : kept + 1;
    losses.push_back(firstLost == marks.end() ? 0 : marks.back().At - firstLost->At);
    if (losses.back() > sendInterval) {
      std::string story;
      for (const Report& report : reports)
        if (report.What != Report::Kind::Mark && report.At >= firstLost->At - 10'000)
          story += Format("\n  {:.0f} {} {}", report.At - firstLost->At, static_cast<int>(report.What), report.Text);
      ADD_FAILURE() << losses.back() << " ms lost; what the copy did from ten seconds before the first loss:" << story;
    }
    // What was done before a kept mark was sent before it, and is kept too.
    const double keptUntil = kept == marks.end() ? -1 : kept->At;
    for (const Report& report : reports) {
      if (report.What != Report::Kind::Claimed || report.At >= keptUntil) continue;
      ++claims;
      if (const std::string_view claim = report.Text; claim.starts_with(SeasonRewardClaim)) {
        const std::string good(claim.substr(SeasonRewardClaim.size()));
        EXPECT_EQ(count(state["consumables"][good]), 1) << "the claim of the season's reward " << good << " was lost";
      } else {
        EXPECT_TRUE(IsClosed(state, report.Text)) << "the claim of " << report.Text << " was lost";
      }
    }
  }
  std::ranges::sort(losses);
  ASSERT_FALSE(losses.empty());
  std::printf("%zu kills: at most %.0f ms of changes lost, median %.0f ms; %zu purchases taken, %d claims kept\n",
              losses.size(), losses.back(), losses[losses.size() / 2], purchases, claims);
  for (const auto& [action, count] : done) std::printf("  %s: %d\n", action.c_str(), count);
  for (const std::string& failure : failures) std::printf("  failed: %s\n", failure.c_str());
  EXPECT_LE(losses.back(), sendInterval);
  // A check that nothing reached proves nothing: each action was played to its end, and purchases and claims were
  // kept to be checked.
  for (const char* action :
       _isSeason ? std::span<const char* const>(SEASON_ACTIONS) : std::span<const char* const>(ACTIONS))
    EXPECT_GT(done[action], 0) << "the action " << action << " never once got to its end";
  EXPECT_GT(purchases, 0u) << "the store took no purchase to check";
  EXPECT_GT(claims, 0) << "no claim was kept to check";
  // A long run keeps a claim in one kill of ten at least.
  if (kills >= 100) EXPECT_GE(claims, kills / 10);
}

}  // namespace
}  // namespace Tidewell
