#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "base/json/json.h"
#include "base/text/format.h"
#include "engine/canvas/controls/scroll_rect.h"
#include "engine/canvas/graphics/text_label.h"
#include "engine/render/frame.h"
#include "engine/render/screen.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/battle_pass/battle_pass_messages.h"
#include "game/battle_pass/commands/battle_pass_premium_commands.h"
#include "game/battle_pass/map/i_battle_pass_location_module.h"
#include "game/battle_pass/season/battle_pass_config.h"
#include "game/battle_pass/season/battle_pass_reward.h"
#include "game/battle_pass/season/battle_pass_score_token.h"
#include "game/battle_pass/season/battle_pass_utility.h"
#include "game/battle_pass/server/battle_pass_offer.h"
#include "game/battle_pass/tasks/i_battle_pass_task.h"
#include "game/battle_pass/ui/battle_pass_finish_popups.h"
#include "game/battle_pass/ui/battle_pass_offer_ui.h"
#include "game/battle_pass/ui/battle_pass_tasks_popup.h"
#include "game/commerce/offers/i_offer.h"
#include "game/commerce/offers/i_offers_provider.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/contracts/contract_messages.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/popups/alerts/alert_popup.h"
#include "game/ui/rewards/effect_messages.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/pages/elements_on_page.h"
#include "tests/game/battle_pass/battle_pass_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

// A farm of level 7 in its own town, in the first season.
class BattlePassScreensTest : public BattlePassTest {
protected:
  void SetUp() override {
    BattlePassTest::SetUp();
    _season = AwaitStartedSeason();
    RunFor(1s);
  }

  static Ref<IUiElementModel> ShownModel(const std::string& type) {
    const auto ui = Session::Service::TryGet<IUiService>();
    const auto handler = ui ? ui->ElementsModule()->TryGetHandler([&](const Ref<IUiElementHandler>& handler) {
      return handler->Model() && handler->Model()->TypeName() == type;
    })
                            : nullptr;
    return handler ? handler->Model() : nullptr;
  }

  static std::string Text(const std::string& path) {
    const auto object = Scene::Find(path);
    const auto text = object ? object->GetComponent<TextTarget>() : nullptr;
    return text && text->Label() ? text->Label()->Text() : "";
  }

  static bool Active(const std::string& path) {
    const auto object = Scene::Find(path);
    return object && object->IsActiveInHierarchy();
  }

  static void Shoot(const std::string& name) {
    std::filesystem::create_directories("build/screenshots");
    SaveScreenshot("build/screenshots/battle-pass-screens-" + name + ".png");
  }

  void OpenTasks() {
    OpenBattlePassTasksPopupCommand(_season).Execute().Forget();
    RunUntil([] { return ShownModel("BattlePassTasksPopupModel") != nullptr; });
    RunFor(1s);
  }

  Ref<IBattlePass> _season;
};

constexpr char Popup[] = "UiContainer/PopupLayer/BattlePassTasksPopupModel/Body/";

// While the player looks at the tasks over the day's end, the next day's tasks take the place of the ones that ran out.
TEST_F(BattlePassScreensTest, TasksLookedAtOverTheDaysEndAreRenewed) {
  OpenTasks();
  const DateTime seasonStart = BattlePassUtility::GetSeasonStartTime(*_season);
  ASSERT_EQ(_season->CurrentDailyTasks().size(), 3u);
  RunFor(seasonStart + Days(1) - ITimeService::Now() + 1min);
  ASSERT_EQ(_season->CurrentDailyTasks().size(), 3u);
  for (const auto& task : _season->CurrentDailyTasks())
    EXPECT_EQ(task->StartTime(), seasonStart + Days(1)) << task->Uid();
}

// A day's tasks are dealt as the window opens on that day, not at the day's start: until then the last day's stand,
// and the new ones begin at nothing, whatever was done earlier in the day. The note under them says so.
TEST_F(BattlePassScreensTest, ADaysTasksAreDealtAtTheFirstLookThatDayAndSaySo) {
  const DateTime seasonStart = BattlePassUtility::GetSeasonStartTime(*_season);
  OpenTasks();
  const std::string note = std::string(Popup) + "Daily/Note";
  EXPECT_TRUE(Active(note));
  EXPECT_EQ(Text(note), "A day's tasks come when you first open this window that day, and count from then on.");
  Player::Tap(std::string(Popup) + "Buttons/Rewards");
  RunUntil([] { return ShownModel("BattlePassTasksPopupModel") == nullptr; });

  RunFor(seasonStart + Days(1) - ITimeService::Now() + 5h);
  ASSERT_EQ(_season->CurrentDailyTasks().size(), 3u);
  for (const auto& task : _season->CurrentDailyTasks())
    EXPECT_EQ(task->StartTime(), seasonStart) << task->Uid() << ": not dealt before the window opens";

  OpenTasks();
  ASSERT_EQ(_season->CurrentDailyTasks().size(), 3u);
  for (const auto& task : _season->CurrentDailyTasks()) {
    EXPECT_EQ(task->StartTime(), seasonStart + Days(1)) << task->Uid();
    EXPECT_EQ(task->CurrentCount(), 0) << task->Uid();
  }
  EXPECT_TRUE(Active(note));
  EXPECT_EQ(Text(std::string(Popup) + "Daily/Slots/Slot1/Incomplete/Bar/Count"),
            "0/" + std::to_string(_season->CurrentDailyTasks().front()->RequiredCount()));
  Shoot("daily-note");
}

// The daily slots hold a task of each tier; the season's tasks are all listed, those not yet open padlocked after the
// open ones; drawing a row marks its task seen, and a task done while the player looked elsewhere is collected there:
// its stars fly from the row.
TEST_F(BattlePassScreensTest, TheTasksPopupListsEveryTaskAndCollectsTheDoneOnes) {
  Await(_season->InitializeTasks(true));
  const auto& daily = _season->CurrentDailyTasks();
  ASSERT_EQ(daily.size(), 3u);
  const auto& open = _season->ActiveStaticTasks();
  const size_t configured = _season->Config()->StaticTasks().size();
  ASSERT_GE(configured, 2u);
  ASSERT_LT(open.size(), configured);

  // The first season task, the corn harvest, is finished as a field's harvest announces it: its score is given, and
  // it waits to be seen done.
  const auto first = open.front();
  const auto corn = Await(ConsumableUtility::TryGetConsumableConfigByUid("corn"));
  Message::Contract::Collected::Publish(
      nullptr, nullptr,
      New<AttachmentContainer>(std::vector<Ref<BaseAttachment>>{New<ItemConsumableAttachment>(corn, 10)}));
  RunFor(1s);
  ASSERT_TRUE(first->IsWaiting());
  std::vector<int> flown;
  const auto flights = Message::Effect::Consumable::BeginSpecial::Subscribe(
      [&](const Message::Effect::Consumable::BeginSpecial& message) { flown.push_back(message.Count); });
  int seenMessages = 0;
  const auto seen = Message::BattlePass::Task::UpdatedSpecific::Subscribe([&] { ++seenMessages; });

  OpenTasks();
  Shoot("tasks");
  for (int slot = 1; slot <= 3; ++slot)
    EXPECT_TRUE(Active(std::string(Popup) + "Daily/Slots/Slot" + std::to_string(slot))) << slot;
  EXPECT_EQ(Text(std::string(Popup) + "Static/Header/Counter"),
            std::to_string(open.size()) + "/" + std::to_string(configured));
  EXPECT_EQ(Text(std::string(Popup) + "Top/Score/Amount"), std::to_string(_season->Score()));
  EXPECT_TRUE(Active(std::string(Popup) + "Top/Free"));
  EXPECT_FALSE(Active(std::string(Popup) + "Top/Premium"));
  EXPECT_EQ(flown, std::vector<int>{first->Score()}) << "the done task's stars fly once";
  EXPECT_TRUE(first->Completed());
  EXPECT_FALSE(first->IsWaiting());
  EXPECT_GE(seenMessages, 3) << "the new daily tasks are marked seen";
  for (const auto& task : daily) EXPECT_TRUE(task->Seen());
  for (const auto& task : open) EXPECT_TRUE(task->Seen());

  // Rows in the list: the open ones first, then the padlocked.
  const auto rows = Scene::Find(std::string(Popup) + "Static/List/Viewport/Items");
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->Children().size(), configured);
  size_t locked = 0;
  for (const auto& row : rows->Children()) {
    const bool isLocked = row->Find("Locked")->IsActiveSelf();
    if (isLocked)
      ++locked;
    else
      EXPECT_EQ(locked, 0u) << "an open task after a padlocked one";
  }
  EXPECT_EQ(locked, configured - open.size());
  // A task about a good names it in its words: the icon alone does not say which crop it is.
  EXPECT_EQ(rows->Children().front()->Find("Incomplete/Task")->GetComponentInChildren<TextLabel>()->Text(),
            Format("Collect {} corn", first->RequiredCount()));

  // The premium pass, bought while the popup shows, swaps the track's label.
  Await(_season->SetPremium(true));
  EXPECT_TRUE(Active(std::string(Popup) + "Top/Premium"));
  EXPECT_FALSE(Active(std::string(Popup) + "Top/Free"));
}

// The counts of the rows are capped at the goal, the bar's width follows the count, and a tap explains the task.
TEST_F(BattlePassScreensTest, ARowShowsItsCountCappedAndExplainsItselfOnATap) {
  Await(_season->InitializeTasks(true));
  OpenTasks();
  const auto& task = _season->CurrentDailyTasks().front();
  const std::string slot = std::string(Popup) + "Daily/Slots/Slot1/";
  EXPECT_EQ(Text(slot + "Incomplete/Bar/Count"), "0/" + std::to_string(task->RequiredCount()));
  Player::Tap(slot + "Incomplete");
  RunFor(500ms);
  EXPECT_TRUE(ShownModel("ConsumableTooltipModel")) << "the task's title and description";

  // A padlocked season task says at a tap when it opens.
  const auto rows = Scene::Find(std::string(Popup) + "Static/List/Viewport/Items");
  ASSERT_TRUE(rows && !rows->Children().empty());
  const auto last = rows->Children().at(_season->ActiveStaticTasks().size());
  ASSERT_TRUE(last->Find("Locked")->IsActiveSelf());
  RunFor(4s);
  Player::Tap(last->Find("Locked")->Path());
  RunFor(500ms);
  EXPECT_TRUE(ShownModel("InfoTooltipModel"));
  Player::Expect("\"Opens in ");
  Shoot("locked-task");
}

// Closing the tasks goes back to the rewards screen; the help button opens the first page of the instructions.
TEST_F(BattlePassScreensTest, TheTasksButtonsLeadToTheRewardsAndTheInstructions) {
  OpenTasks();
  std::vector<BattlePassScreenType> screens;
  const auto changed = Message::BattlePass::ChangeScreen::Subscribe(
      [&](const Message::BattlePass::ChangeScreen& message) { screens.push_back(message.ScreenType); });
  Player::Tap(std::string(Popup) + "Buttons/Help");
  RunUntil([] { return ShownModel("BattlePassInstructionsPopupModel") != nullptr; });
  RunFor(1s);
  EXPECT_TRUE(Active("UiContainer/PopupLayer/BattlePassInstructionsPopupModel/Body/Dots/Dot1/On"));
  EXPECT_FALSE(Active("UiContainer/PopupLayer/BattlePassInstructionsPopupModel/Body/Dots/Dot2/On"));
  Player::Tap("BattlePassInstructionsPopupModel/Close");
  RunUntil([] { return ShownModel("BattlePassInstructionsPopupModel") == nullptr; });
  Player::Tap(std::string(Popup) + "Buttons/Rewards");
  RunUntil([] { return ShownModel("BattlePassTasksPopupModel") == nullptr; });
  EXPECT_EQ(screens, std::vector<BattlePassScreenType>{BattlePassScreenType::Rewards});
}

// A drag through the pages ends on the nearest page, whether the finger lets go as the pages still glide or holds still
// first, when the list no longer moves by itself; the dots follow the page.
TEST_F(BattlePassScreensTest, APageDragEndsOnTheNearestPage) {
  OpenTasks();
  Player::Tap(std::string(Popup) + "Buttons/Help");
  RunUntil([] { return ShownModel("BattlePassInstructionsPopupModel") != nullptr; });
  RunFor(2s);
  const std::string popup = "UiContainer/PopupLayer/BattlePassInstructionsPopupModel/Body/";
  const auto scroll = Scene::Find(popup + "Pages")->GetComponent<ScrollRect>();
  const Vector2 middle = Player::Reach(popup + "Pages");
  const auto at = [](Vector2 point) {
    return Format("{},{}", std::lround(point.X), std::lround(static_cast<float>(Screen::Height()) - point.Y));
  };
  struct Case {
    float Reach;
    TimeSpan Stretch;
    TimeSpan Held;
    float Page;  // Of three, where the list ends.
    const char* Dot;
  };
  const Case cases[] = {{-150, 500ms, 2s, 0, "Dot1"},
                        {-400, 500ms, 2s, 0.5f, "Dot2"},
                        {400, 500ms, 2s, 0, "Dot1"},
                        {-450, 150ms, 0ms, 0.5f, "Dot2"}};
  for (const Case& test : cases) {
    SCOPED_TRACE(Format("a drag of {} px, held {} ms", test.Reach, test.Held / 1ms));
    const float before = scroll->NormalizedPosition().X;
    Player::Drag({at(middle), at(middle + Vector2{test.Reach, 0})}, test.Stretch, Player::Release::No);
    Player::Wait(test.Held);
    ASSERT_GT(std::abs(scroll->NormalizedPosition().X - before), 0.05f) << "the drag moved the pages";
    Player::LetGo();
    RunFor(2s);
    EXPECT_NEAR(scroll->NormalizedPosition().X, test.Page, 0.001f);
    EXPECT_TRUE(Active(popup + "Dots/" + test.Dot + "/On"));
  }
}

// An object listed under several pages shows on each of them and hides on the others; a page nobody lists hides all.
TEST_F(BattlePassScreensTest, AnInstructionsObjectShowsOnEachOfItsPages) {
  const auto a = SceneObject::Create("A");
  const auto b = SceneObject::Create("B");
  const auto unlisted = SceneObject::Create("Unlisted");
  const std::vector<ElementsOnPage> pages = {{0, {a}}, {1, {b}}, {2, {a}}};
  struct Case {
    int Page;
    bool A, B;
  };
  for (const auto& [page, showsA, showsB] :
       std::vector<Case>{{0, true, false}, {1, false, true}, {2, true, false}, {5, false, false}}) {
    ShowElementsOfPage(pages, page);
    EXPECT_EQ(a->IsActiveSelf(), showsA) << page;
    EXPECT_EQ(b->IsActiveSelf(), showsB) << page;
    EXPECT_TRUE(unlisted->IsActiveSelf()) << page;
  }
}

// Up to ten grouped rewards show in the small popup; eleven in the big one. Rewards of one uid are grouped first.
TEST_F(BattlePassScreensTest, ElevenGroupedRewardsOpenTheBigFinishPopup) {
  const auto show = [](BattlePassRewards rewards) {
    const auto done = std::make_shared<bool>(false);
    [](this auto, BattlePassRewards shown, std::shared_ptr<bool> ended) -> Task<> {
      co_await ShowBattlePassFinalReward(std::move(shown), false).Execute();
      *ended = true;
    }(std::move(rewards), done)
                                                                               .Forget();
    return [done] { return *done; };
  };
  const char* uids[] = {"coin", "diamond", "plank", "bolt", "rope", "wheat", "corn", "egg", "milk", "bread", "cheese"};
  BattlePassRewards ten;
  for (int i = 0; i < 10; ++i) ten.push_back(New<BattlePassReward>(uids[i], 10 * i, 1, 0));
  ten.push_back(New<BattlePassReward>("coin", 200, 5, 0));  // Grouped with the first.
  auto small = show(ten);
  RunUntil([] { return ShownModel("BattlePassFinishPopupModel") != nullptr; });
  RunFor(1s);
  Shoot("finish");
  EXPECT_EQ(Text("UiContainer/PopupLayer/BattlePassFinishPopupModel/Body/Rewards/List/Items/RewardView/Count"), "x6");
  EXPECT_FALSE(small());
  Player::Tap("Take");
  RunUntil(small);

  BattlePassRewards eleven;
  for (int i = 0; i < 11; ++i) eleven.push_back(New<BattlePassReward>(uids[i], 10 * i, 1, 0));
  auto big = show(eleven);
  RunUntil([] { return ShownModel("BattlePassFinishBigPopupModel") != nullptr; });
  RunFor(2s);
  Shoot("finish-big");
  Player::Tap("BattlePassFinishBigPopupModel/Close");
  RunUntil(big);

  // None at all: the empty word, and its button still ends the wait.
  auto none = show({});
  RunUntil([] { return ShownModel("BattlePassFinishPopupModel") != nullptr; });
  RunFor(1s);
  EXPECT_TRUE(Active("UiContainer/PopupLayer/BattlePassFinishPopupModel/Body/Empty"));
  EXPECT_FALSE(Active("UiContainer/PopupLayer/BattlePassFinishPopupModel/Body/Rewards"));
  Player::Tap("BattlePassFinishPopupModel/Body/Empty/Ok");
  RunUntil(none);
}

// The town's button goes once the season has run out.
TEST_F(BattlePassScreensTest, TheTownButtonHidesAtTheSeasonsEnd) {
  const std::string button = "UiContainer/ScreenLayer/TownScreen/BattlePass/Root";
  ASSERT_TRUE(Active(button));
  RestartGame(BattlePassUtility::GetExpirationInterval(*_season) + 1min);
  RunFor(3s);
  EXPECT_FALSE(Active(button));
}

}  // namespace
}  // namespace Tidewell

namespace Tidewell {
namespace {

// With a season under way the offers server runs the season pass's sale: the map's button marks it, and the offer
// popup asks the sale's price with its discount.
class BattlePassSaleTest : public BattlePassScreensTest {
protected:
  void SetUp() override {
    SellsOffers = true;
    BattlePassScreensTest::SetUp();
  }
};

TEST_F(BattlePassSaleTest, TheSaleRunsWhileASeasonIsUnderWayAtItsOwnPrice) {
  // The first ask for offers may come before the season's start; the next one, some minutes on, names the season.
  RunUntil(
      [] {
        const auto sale = BattlePassOffer::FindSale();
        return sale && sale->State() == OfferState::Started;
      },
      30min);
  Await(ShowBattlePassOfferPopupCommand(BattlePassSourceType::Offer).Execute());
  RunFor(1s);
  const std::string popup = "UiContainer/PopupLayer/BattlePassOfferPopupModel/Body/";
  EXPECT_TRUE(Active(popup + "Sale"));
  EXPECT_EQ(Text(popup + "Buy/Label"), "$2.99");
  EXPECT_EQ(Text(popup + "Sale/Badge/Text"), "40% off");
  Shoot("sale");
}

// The sale is of the season's pass: once the pass is held it has nothing to sell.
class BattlePassHeldSaleTest : public BattlePassSaleTest {
protected:
  static constexpr char SaleUid[] = "battle_pass_sale_7";

  static Ref<IOffer> Sale() {
    const auto offers = Session::Provider::TryGet<IOffersProvider>();
    const auto found = offers ? offers->Offers().find(SaleUid) : decltype(offers->Offers().end()){};
    return offers && found != offers->Offers().end() ? found->second : nullptr;
  }

  void AwaitStartedSale() {
    RunUntil(
        [] {
          const auto sale = Sale();
          return sale && sale->State() == OfferState::Started;
        },
        30min);
  }
};

TEST_F(BattlePassHeldSaleTest, AHeldPassIsNeverOfferedAndARunningSaleOfItEnds) {
  AwaitStartedSale();
  Await(_season->SetPremium(true));
  EXPECT_EQ(Sale()->State(), OfferState::Skipped);
  // The server names the sale again, as it does to a farm that has never seen it: it stays idle, without its popup.
  const auto offers = Session::Provider::Get<IOffersProvider>();
  Await(offers->ForceClear());
  Await(offers->UpdateOffers());
  RunFor(1min);
  ASSERT_TRUE(Sale());
  EXPECT_EQ(Sale()->State(), OfferState::Idle);
  EXPECT_FALSE(ShownModel("BattlePassOfferPopupModel"));
}

TEST_F(BattlePassHeldSaleTest, ASaleStoredAsRunningEndsAtAStartWithThePassHeld) {
  AwaitStartedSale();
  RunFor(1min);
  // The pass was granted where this farm did not see it, as the journal of another device does.
  Json state = Server().PlayerState();
  Json* season = state.Find("battlepass") ? state.Find("battlepass")->Find("events") : nullptr;
  season = season ? season->Find(_season->Uid()) : nullptr;
  ASSERT_TRUE(season && season->IsObject());
  season->Set("premium", true);
  Server().SetPlayerState(std::move(state));
  RestartGame(1h);
  RunFor(1min);
  ASSERT_TRUE(Sale());
  EXPECT_EQ(Sale()->State(), OfferState::Skipped);
  EXPECT_FALSE(ShownModel("BattlePassOfferPopupModel"));
}

TEST_F(BattlePassHeldSaleTest, ThePriceOfAHeldPassSaysWhyItSellsNothing) {
  AwaitStartedSale();
  RunFor(5s);
  if (!ShownModel("BattlePassOfferPopupModel")) {
    Await(ShowBattlePassOfferPopupCommand(BattlePassSourceType::Offer).Execute());
    RunFor(1s);
  }
  // The pass comes while the sheet is open, as a purchase granted from the journal does.
  Await(_season->SetPremium(true));
  Player::Tap("BattlePassOfferPopupModel/Body/Buy");
  RunFor(1s);
  const auto alert = Cast<AlertPopupModel>(ShownModel("AlertPopupModel"));
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->MessageTextKey, "battlepass.premium_held.text");
  EXPECT_EQ(Sale()->State(), OfferState::Skipped);
  Shoot("held");
}

}  // namespace
}  // namespace Tidewell
