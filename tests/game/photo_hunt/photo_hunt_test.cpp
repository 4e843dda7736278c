#include <gtest/gtest.h>

#include "base/text/format.h"
#include "game/battle_pass/battle_pass_messages.h"
#include "game/core/session/session.h"
#include "game/location/switching/location_switch_commands.h"
#include "game/location_items/states/state.h"
#include "game/photo_hunt/photo_hunt_popups.h"
#include "game/photo_hunt/photo_hunt_provider.h"
#include "game/photo_hunt/photo_hunt_trait.h"
#include "game/ui/ui_messages.h"
#include "tests/support/items_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

std::vector<ProbabilityNumberPair> Pairs(const std::vector<std::pair<float, int>>& entries) {
  std::vector<ProbabilityNumberPair> pairs;
  for (const auto& [probability, number] : entries) pairs.emplace_back(probability, number);
  return pairs;
}

TEST(PhotoHuntUtilityTest, TheDrawSkipsSegmentsWithoutWeightAndKeepsTheirPlaces) {
  struct Case {
    std::vector<std::pair<float, int>> Pairs;
    float Fraction;
    std::optional<int> Index;
  };
  const std::vector<Case> cases = {
      {{{0, 1}, {2, 5}, {0, 10}}, 0, 1},  // The only segment of weight, wherever the draw falls.
      {{{0, 1}, {2, 5}, {0, 10}}, 1, 1},
      {{{-1, 1}, {2, 5}, {0, 10}}, 0.5f, 1},
      {{{3, 1}, {1, 2}}, 0.75f, 0},  // Three draws in four land on the first.
      {{{3, 1}, {1, 2}}, 0.76f, 1},
      {{{3, 1}, {1, 2}}, 1, 1},
      {{{0, 1}, {3, 1}, {1, 2}}, 0, 1},        // At the very bottom, the first candidate.
      {{{0, 1}, {0, 2}}, 0.5f, std::nullopt},  // Nothing can be drawn.
      {{}, 0.5f, std::nullopt},
  };
  for (const Case& test : cases)
    EXPECT_EQ(PhotoHuntUtility::GetRandomIndex(Pairs(test.Pairs), test.Fraction), test.Index)
        << test.Pairs.size() << " pairs at " << test.Fraction;
}

TEST(PhotoHuntUtilityTest, TheDialTurnsTwiceAndOnToItsSegmentAndTheResourceCountsDownToCompletion) {
  EXPECT_EQ(PhotoHuntUtility::GetRotationAngle(0, 8), 720);
  EXPECT_EQ(PhotoHuntUtility::GetRotationAngle(3, 8), 720 + 3 * 45);
  EXPECT_EQ(PhotoHuntUtility::GetRotationAngle(2, 7), 720 + 2 * 51);  // Whole degrees a segment.
  EXPECT_EQ(PhotoHuntUtility::GetRotationAngle(0, 0), 720);

  using Progress = std::pair<uint32_t, uint32_t>;
  EXPECT_EQ(PhotoHuntUtility::GetProgress(20, 20), (Progress{0, 20}));
  EXPECT_EQ(PhotoHuntUtility::GetProgress(20, 7), (Progress{13, 20}));
  EXPECT_FALSE(PhotoHuntUtility::IsComplete(20, 1));
  EXPECT_TRUE(PhotoHuntUtility::IsComplete(20, 0));
  EXPECT_TRUE(PhotoHuntUtility::IsComplete(0, 0));
  EXPECT_TRUE(PhotoHuntUtility::IsComplete(20, 25));  // A resource above the target wraps: complete.
}

// The turtles' spot of the town, at level 3, with what its record holds.
std::string TurtlesFarm(const std::string& record) {
  return Format(R"({{"consumables":{{"level":3,"energy":40,"coin":100}},"locations":{{"town":{{"state":"started",)"
                R"("location_items":{{"990":{{"uid":"photo_turtles","col":14,"row":9,"state":"hunt"{0}}}}}}}}}}})",
                record);
}

class PhotoHuntTest : public ItemsTest {
protected:
  void StartWith(const std::string& record) {
    StartWithState(TurtlesFarm(record));
    RunFor(3s);
  }

  Json Record() { return SavedState()["locations"]["town"]["location_items"]["990"]["data"]; }

  // The dial and the photos that have been shown so far.
  Ref<PhotoHuntPopupModel> StartHunt() {
    Ref<PhotoHuntPopupModel> dial;
    const auto shown = Message::Ui::Element::Shown::Subscribe([&](const Message::Ui::Element::Shown& message) {
      if (const auto model = As<PhotoHuntPopupModel>(message.ElementModel)) dial = model;
    });
    Session::Provider::Get<IPhotoHuntProvider>()->SetLocationItem(Item("photo_turtles"));
    RunFor(2s);
    return dial;
  }
};

TEST_F(PhotoHuntTest, AFreshSpotStartsAtItsTargetAndTheHuntDrawsAndStoresTheNextSegment) {
  StartWith("");
  EXPECT_EQ(Item("photo_turtles")->RawState()->StateId(), "hunt");

  const auto dial = StartHunt();
  ASSERT_TRUE(dial);
  EXPECT_EQ(Record()["res"].As<int>(), 18);
  EXPECT_EQ(dial->Price, 2u);
  EXPECT_EQ(dial->PossibleResults, (std::vector{1, 3, 5, 2, 3, 5, 2, 10}));
  EXPECT_EQ(dial->Progress(), (std::pair<uint32_t, uint32_t>{0, 18}));
  const auto index = Record()["photoHuntIndex"].As<int>();
  EXPECT_GE(index, 0);
  EXPECT_LT(index, 8);

  // A paid spin lands on the stored segment and takes its number off the spot; its energy is told as spent, as the
  // season's "spend energy" tasks count it.
  std::vector<int> spent;
  const auto told =
      Message::BattlePass::Task::ResourcesChanged::Subscribe([&](const Message::BattlePass::Task::ResourcesChanged& m) {
        for (const auto& change : m.Consumables)
          if (change.Config && change.Config->Uid() == "energy") spent.push_back(change.Count);
      });
  EXPECT_TRUE(Await(dial->TrySpendEnergy()));
  EXPECT_EQ(Count("energy"), 38);
  EXPECT_EQ(spent, std::vector<int>{-2});
  EXPECT_EQ(dial->ButtonClick(), 720.0f + 45.0f * static_cast<float>(index));
  const int number = dial->PossibleResults.at(static_cast<size_t>(index));
  EXPECT_EQ(Await(dial->RotationEnd()), (std::pair<uint32_t, uint32_t>{uint32_t(number), 18}));
  RunFor(2s);
  EXPECT_EQ(Record()["res"].As<int>(), 18 - number);
  EXPECT_FALSE(dial->CheckComplete());
}

TEST_F(PhotoHuntTest, ASpinThatCannotBePaidStartsNothingAndAStoredIndexOffTheDialIsDrawnAgain) {
  StartWith(R"(,"data":{"res":10,"photoHuntIndex":42})");
  SetCount("energy", 1);
  const auto dial = StartHunt();
  ASSERT_TRUE(dial);
  EXPECT_EQ(dial->Progress(), (std::pair<uint32_t, uint32_t>{8, 18}));
  EXPECT_LT(Record()["photoHuntIndex"].As<int>(), 8);

  int told = 0;
  const auto heard = Message::BattlePass::Task::ResourcesChanged::Subscribe(
      [&](const Message::BattlePass::Task::ResourcesChanged&) { ++told; });
  auto paid = dial->TrySpendEnergy();
  RunFor(2s);  // The energy bank opens; closing it answers no.
  Session::Provider::Get<IPhotoHuntProvider>()->SetLocationItem(nullptr);
  RunFor(2s);
  EXPECT_EQ(Count("energy"), 1);
  EXPECT_EQ(told, 0);  // Nothing was spent.
}

// A spin under way when the town goes, on a trip or at a restart, closes its dial while that town still stands: the
// energy bought the spin, so its segment (the stored index 1, worth 3) is counted there, once, and kept.
TEST_F(PhotoHuntTest, ASpinUnderWayWhenTheTownGoesIsCountedInItOnce) {
  for (const bool restart : {false, true}) {
    SCOPED_TRACE(restart ? "a restart" : "a trip");
    StartWith(R"(,"data":{"res":10,"photoHuntIndex":1})");
    ASSERT_TRUE(StartHunt());
    Player::Tap("\"Spin\"");
    RunFor(500ms);
    ASSERT_EQ(Count("energy"), 38);
    if (restart)
      RestartGame();
    else
      Await(SwitchLocationCommand{"town"}.Execute());
    RunFor(5s);
    EXPECT_EQ(Record()["res"].As<int>(), 7);
    EXPECT_EQ(Count("energy"), 38);
    StopGame();
  }
}

// What it pays is shown with its reason: the photo, with its rewards, once the town is on the screen. The photo's
// going pays them, once, by its cross as by Collect, and only then is the spot photographed.
TEST_F(PhotoHuntTest, ASpotThatIsCompleteOnEntryShowsItsPhotoWhichPaysAsItGoes) {
  for (const char* resource : {R"(,"data":{"res":0})", R"(,"data":{"res":50})"}) {
    SCOPED_TRACE(resource);
    Ref<PhotoPopupModel> photo;
    const auto shown = Message::Ui::Element::Shown::Subscribe([&](const Message::Ui::Element::Shown& message) {
      if (const auto model = As<PhotoPopupModel>(message.ElementModel)) photo = model;
    });
    StartWith(resource);
    ASSERT_TRUE(photo);
    EXPECT_TRUE(photo->PhotoSprite);
    EXPECT_FALSE(photo->Rewards.empty());
    EXPECT_EQ(Count("coin"), 100);
    EXPECT_EQ(Item("photo_turtles")->RawState()->StateId(), "hunt");

    Player::Tap("PhotoPopupModel/Close");
    RunFor(3s);
    EXPECT_EQ(Item("photo_turtles")->RawState()->StateId(), "photographed");
    EXPECT_EQ(Count("coin"), 160);
    StopGame();
  }
}

// The spots open by level alone, so a photo may be taken before the album's page that holds it: the album shows every
// photo taken, whatever the order, and a frame not taken yet keeps its place without hiding those after it.
TEST_F(PhotoHuntTest, TheAlbumShowsEveryPhotoTakenWhateverTheOrder) {
  struct Case {
    const char* taken;  // The spot photographed before the turtles.
    std::vector<bool> opened;
  };
  for (const Case& c : {Case{"photo_flamingos", {true, true, false}}, Case{"photo_seal", {true, false, true}}}) {
    SCOPED_TRACE(c.taken);
    std::vector<Ref<PhotoHuntBoardPopupModel>> albums;
    const auto shown = Message::Ui::Element::Shown::Subscribe([&](const Message::Ui::Element::Shown& message) {
      if (const auto model = As<PhotoHuntBoardPopupModel>(message.ElementModel)) albums.push_back(model);
    });
    const int id = std::string(c.taken) == "photo_seal" ? 992 : 991;
    StartWithState(Format(
        R"({{"consumables":{{"level":10,"energy":40,"coin":100}},"locations":{{"town":{{"state":"started",)"
        R"("location_items":{{"990":{{"uid":"photo_turtles","col":44,"row":27,"state":"hunt","data":{{"res":0}}}},)"
        R"("{0}":{{"uid":"{1}","col":43,"row":17,"state":"photographed","data":{{"res":0}}}}}}}}}}}})",
        id, c.taken));
    RunFor(3s);
    Player::Tap("PhotoPopupModel/Body/ButtonRow/Collect");
    RunFor(5s);
    ASSERT_FALSE(albums.empty());
    std::vector<bool> opened;
    for (const auto& info : albums.front()->PhotoHuntBoardElementInfos) opened.push_back(info.Opened());
    EXPECT_EQ(opened, c.opened);
    // The page's own photo comes in with its animation; the one taken before was seen as it was taken.
    EXPECT_TRUE(albums.front()->PhotoHuntBoardElementInfos[0].PlayOpenAnimation());
    EXPECT_FALSE(albums.front()->PhotoHuntBoardElementInfos[id - 990].PlayOpenAnimation());
    StopGame();
  }
}

}  // namespace
}  // namespace Tidewell
