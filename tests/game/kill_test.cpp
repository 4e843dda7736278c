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
#include <set>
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
#include "game/commerce/bank/commands/bank_commands.h"
#include "game/commerce/bank/configs/bank_items_config.h"
#include "game/commerce/bank/provider/i_bank_provider.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/events/locations/i_location_loading_handler.h"
#include "game/location/camera/focus_camera_command.h"
#include "game/location/lifecycle/location_loading_commands.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/narrative/quests/i_quest.h"
#include "game/narrative/quests/i_quests_service.h"
#include "game/services/content/commands/consumable_config_commands.h"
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
  "persistentData": {"expeditions_available": "true", "welcome_heard": "true"},
  "consumables": {"level": 6, "coin": 2000, "diamond": 50, "energy": 200, "wheat": 60, "corn": 60, "bread": 20,
    "carrot": 20, "egg": 20}})";

// What the playing copy tells the test, one record to a write, so that a kill never leaves half of one.
struct Report {
  enum class Kind : int32_t { Mark, Paid, Claimed, Done, Failed };
  Kind What = Kind::Mark;
  int32_t Mark = 0;
  double At = 0;  // in milliseconds of the game's clock
  char Text[240] = {};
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
    std::string bank = ReadFile("content/commerce/bank/Bank/Items.json").value();
    const std::string bundles = R"("_bankBundles": [)";
    bank.insert(bank.find(bundles) + bundles.size(), R"(
      { "$type": "BankBundle", "_uid": "kill_pack", "_priceCurrencyUid": "diamonds_tier1", "_quantity": 20, "_index": 9,
        "_weight": 1, "_animationName": "idle", "_skeletonData": "Bank/Previews/Diamonds1",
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
      const Subscription paid = PurchaseStore::Purchased().Subscribe(
          [pipe](const StoreReceipt& receipt) { Tell(pipe, Report::Kind::Paid, receipt.TransactionId); });
      MarkTheTime(pipe).Forget();
      Random random(seed);
      for (;;) {
        const int action = random.Range(0, 6);
        try {
          Act(action, random);
          Tell(pipe, Report::Kind::Done, ACTIONS[action]);
        } catch (const std::exception& error) {
          Tell(pipe, Report::Kind::Failed, Format("{} in {}: {}", ACTIONS[action], Where(), error.what()));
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
    ReloadGame();
    MarkTheTime(_pipe).Forget();
    throw Error(Format("the trip to {} ended in {}", to, Where()));
  }

  static std::string Where() { return LocationUtility::IsInTown() ? "town" : LocationUtility::GetCurrentLocationUid(); }

  // Closes whatever came over the map: the store's refusal, a level's popup, a reward's, an island's start.
  static void Tidy() {
    if (LookFor("AlertMessageModel/Body/ButtonRow/Ok").IsVisible) Player::Tap("AlertMessageModel/Body/ButtonRow/Ok");
    for (int tap = 0; tap < 5 && LookFor("Veil").IsVisible; ++tap) {
      Player::Back();
      Player::Wait(500ms);
    }
  }

  int _pipe = -1;
  std::optional<Task<>> _purchase;

  static std::string LastPurchaseStory(const std::vector<Report>& reports) {
    std::string story;
    for (const Report& report : reports)
      if (report.What == Report::Kind::Paid || std::string_view(report.Text).starts_with("buy"))
        story += Format("\n  {:.0f} {} {}", report.At, static_cast<int>(report.What), report.Text);
    return story;
  }

  // The transactions that the store took as the copy died: those it confirmed, and those it had its Buy for, which it
  // confirms at the next start.
  std::set<std::string> TakenInTheJournal() const {
    std::set<std::string> taken;
    const auto text = ReadFile(DataFolder() + "/store_journal.json");
    if (!text) return taken;
    for (const Json& entry : Json::Parse(*text)["transactions"].Items())
      if (const auto state = entry["state"].As<std::string>(); state == "answered" || state == "purchased")
        taken.insert(entry["id"].As<std::string>());
    return taken;
  }
};

// The town's quests are listed as closed; an island's keep their states in its own record.
bool IsClosed(const Json& state, const std::string& uid) {
  if (std::ranges::any_of(state["quests"]["closed"].Items(), [&](const Json& closed) { return closed == Json(uid); }))
    return true;
  if (!state["locations"].IsObject()) return false;
  for (const auto& [location, record] : state["locations"].Members())
    if (record["quests"].IsObject() && record["quests"][uid]["state"] == Json("closed")) return true;
  return false;
}

TEST_F(KillTest, AKilledGameLosesAtMostTheLastSendIntervalAndKeepsWhatTheStoreTook) {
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
    StartWithState(FARM);                  // A new one each time, with quests to claim.
    SavedState();
    StopGame();
    RestartEngine();  // No thread and no open database may be copied into the child.
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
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
    std::set<std::string> taken;
    for (const Report& report : reports) {
      if (report.What == Report::Kind::Paid) taken.insert(report.Text);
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
    EXPECT_EQ(granted, taken) << "the farm's purchases differ from what the store took; the copy's last purchase: "
                              << LastPurchaseStory(reports);
    EXPECT_EQ(state.Get<int>("realSpentTimes"), static_cast<int>(taken.size()));
    EXPECT_EQ(state["consumables"]["kill_token"].IsNull() ? 0 : state["consumables"]["kill_token"].As<int>(),
              static_cast<int>(taken.size()))
        << "the packs granted differ from what the store took; " << LastPurchaseStory(reports) << atTheKill;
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
      EXPECT_TRUE(IsClosed(state, report.Text)) << "the claim of " << report.Text << " was lost";
    }
  }
  std::ranges::sort(losses);
  ASSERT_FALSE(losses.empty());
  std::printf("%zu kills: at most %.0f ms of changes lost, median %.0f ms; %zu purchases taken, %d claims kept\n",
              losses.size(), losses.back(), losses[losses.size() / 2], purchases, claims);
  for (const auto& [action, count] : done) std::printf("  %s: %d\n", action.c_str(), count);
  for (const std::string& failure : failures) std::printf("  failed: %s\n", failure.c_str());
  EXPECT_LE(losses.back(), sendInterval);
}

}  // namespace
}  // namespace Tidewell
