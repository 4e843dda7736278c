#include "engine/mobile/ad_sdk.h"
#include "engine/scene/scene_object.h"
#include "game/analytics/advertising/ad_item_view.h"
#include "game/analytics/advertising/ad_location_item_state.h"
#include "game/core/time/i_time_service.h"
#include "game/core/time/time_utility.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location_items/states/state.h"
#include "game/profile/items/i_location_item_model.h"
#include "tests/game/location/tiles/tiled_stubs.h"
#include "tests/support/items_test.h"
#include "tools/journey/player.h"
#include "tools/pack_builder/pack_builder.h"

namespace Tidewell {

// The town with tiles under it, as the maps of spheres have them; everything on it is in plain sight.
class SphereTiles final : public Testing::StubTilesModule {};

class SphereTiledTownLogic final : public BaseLocationLogicProvider,
                                   public ITownLocationLogic,
                                   public Testing::StubTiledLogic {
public:
  Ref<ILocationTilesModule> LocationTilesModule() const override { return _tiles; }

private:
  Ref<ILocationTilesModule> _tiles = New<SphereTiles>();

  STORED(SphereTiledTownLogic, BaseLocationLogicProvider);
};
REGISTER_STORED(SphereTiledTownLogic);

namespace {

constexpr uint32_t DELAY = 600;

class AdLocationItemTest : public ItemsTest {
protected:
  void SetUp() override {
    ItemsTest::SetUp();
    _closedAds = Player::SetClosesAds(false);
  }
  void TearDown() override {
    Player::SetClosesAds(_closedAds);
    ItemsTest::TearDown();
  }

  // Spheres of one kind, `number` of them ready at most, on the tiled town.
  void Start(int number, const std::string& layout, uint32_t delay = DELAY) {
    const std::string path = "location/town/Process/Town.json";
    std::string process = ReadContentFolder("content").at(path);
    process = WithTownLogic(process, R"("$type": "SphereTiledTownLogic")");
    SetContent(path, process);
    SetContent("location_items/world/LocationItems/energy_sphere.json",
               R"({ "$type": "LocationItemConfig", "_locationItemKind": "energy_sphere", "_startStateId": "active",
                    "_stateConfigs": [{ "$type": "AdLocationItemStateConfig", "_stateId": "active",
                      "_viewReference": "Views/energy_sphere", "_clickClip": "Sounds/Sphere",
                      "_respawnDelay": )" +
                   std::to_string(delay) + R"(, "_respawnNumber": )" + std::to_string(number) + "}] }");
    SetLayout(layout);
    StartWithState(
        R"({ "consumables": { "level": 5, "energy": 500 }, "locations": { "town": { "state": "started" } } })");
    Player::Wait(3s);
  }

  static Ref<ILocationItem> Sphere(uint32_t id) { return Items()->GetLocationItem(id); }
  static Ref<AdLocationEnergySphereView> ViewOf(uint32_t id) {
    return As<AdLocationEnergySphereView>(Sphere(id)->ActiveState()->View());
  }
  static bool IsAvailable(uint32_t id) { return IsZero(Sphere(id)->Model()->EndTime()); }
  static int64_t EndTime(uint32_t id) { return Sphere(id)->Model()->EndTime().UnixSeconds(); }
  static int64_t Now() { return ITimeService::Now().UnixSeconds(); }

  // The first tap shows the reward, the second asks, and the video is watched to its end.
  void Open(uint32_t id) {
    const int energy = Count("energy");
    const std::string target = "item:energy_sphere#" + std::to_string(Index(id));
    ASSERT_TRUE(ViewOf(id)->IsActive()) << id;
    Player::WaitUntil([&] { return ViewOf(id)->GetPromotion() != nullptr; }, [] { return "no video is offered"; });
    Player::Tap(target);
    Player::Wait(500ms);
    EXPECT_TRUE(ViewOf(id)->IsBubbleVisible()) << id;
    EXPECT_FALSE(AdSdk::IsShowing());
    Player::Tap(target);
    Player::Wait(500ms);
    EXPECT_FALSE(AdSdk::IsShowing()) << "the video is asked for first";
    Player::Tap("ConfirmPopup/Watch");
    Player::Wait(1s);
    ASSERT_TRUE(AdSdk::IsShowing()) << id;
    Player::Wait(16s);
    Player::Tap("Screen/Close");
    Player::WaitUntil([] { return !AdSdk::IsShowing(); }, [] { return "the video stays"; });
    Player::Wait(2s);  // The sphere opens.
    EXPECT_EQ(Count("energy"), energy + 5) << id;
  }

  // Which of the spheres a target with `#N` names: they are found in the order of their ids.
  static int Index(uint32_t id) {
    int index = 1;
    for (const auto& item : Items()->TryGetLocationItems("energy_sphere"))
      if (item->Model()->ItemId() < id) ++index;
    return index;
  }

  bool _closedAds = true;
};

TEST_F(AdLocationItemTest, TheFirstTapShowsTheRewardTheSecondPlaysTheVideoAndTheSphereComesBackAfterItsDelay) {
  Start(2, R"({ "Uid": "energy_sphere", "ItemId": 960, "Column": 28, "Row": 23, "State": "active" })");
  ASSERT_TRUE(IsAvailable(960));
  Open(960);
  EXPECT_FALSE(IsAvailable(960));
  EXPECT_NEAR(static_cast<double>(EndTime(960)), static_cast<double>(Now() + DELAY), 25);
  EXPECT_FALSE(ViewOf(960)->IsActive());
  EXPECT_FALSE(ViewOf(960)->IsBubbleVisible());

  // Dormant, it takes a tap without a video.
  Player::Tap("item:energy_sphere");
  Player::Wait(1s);
  EXPECT_FALSE(AdSdk::IsShowing());

  Player::Wait(FromSeconds(DELAY));
  EXPECT_TRUE(IsAvailable(960));
  EXPECT_TRUE(ViewOf(960)->IsActive());
  Open(960);

  // Still dormant after a restart, and back when its time has come while the game was away.
  SaveAndRestart(FromSeconds(DELAY + 5));
  Player::Wait(3s);
  EXPECT_TRUE(IsAvailable(960));
}

// A sphere that never comes back leaves the map once opened, also when it would be allowed to.
TEST_F(AdLocationItemTest, WithoutARespawnDelayTheOpenedSphereIsRemoved) {
  Start(2, R"({ "Uid": "energy_sphere", "ItemId": 960, "Column": 28, "Row": 23, "State": "active" })", 0);
  Open(960);
  EXPECT_TRUE(Items()->TryGetLocationItems("energy_sphere").empty());
  SaveAndRestart(FromSeconds(DELAY));
  Player::Wait(3s);
  EXPECT_TRUE(Items()->TryGetLocationItems("energy_sphere").empty());
}

// A wake-up that comes a moment before the stored time finds the sphere not yet due; it looks again.
TEST_F(AdLocationItemTest, ASphereWokenJustBeforeItsTimeStillComesBack) {
  Start(2, R"({ "Uid": "energy_sphere", "ItemId": 960, "Column": 28, "Row": 23, "State": "active" })");
  Open(960);
  const auto model = Sphere(960)->Model();
  model->SetEndTime(model->EndTime() + 2s);  // The timer keeps the earlier moment.
  Player::Wait(FromSeconds(DELAY + 4));
  EXPECT_TRUE(IsAvailable(960));
  EXPECT_TRUE(ViewOf(960)->IsActive());
}

// With one sphere ready at most, the second's timer finds the first still standing, and later a run of the first
// revives the second. Opened again, the second comes back as any other.
TEST_F(AdLocationItemTest, ASphereRevivedByASiblingAndOpenedAgainComesBack) {
  Start(1, R"({ "Uid": "energy_sphere", "ItemId": 960, "Column": 28, "Row": 23, "State": "active" },
              { "Uid": "energy_sphere", "ItemId": 961, "Column": 28, "Row": 27, "State": "active" })");
  Open(961);
  Player::Wait(FromSeconds(DELAY + 2));
  EXPECT_FALSE(IsAvailable(961));  // The first is ready, which is all that may be.
  EXPECT_TRUE(IsAvailable(960));

  Open(960);
  // The first's run finds only the second due: the first is held back a moment, as a wake-up that comes early.
  const auto first = Sphere(960)->Model();
  first->SetEndTime(first->EndTime() + 2s);
  Player::Wait(FromSeconds(DELAY));
  ASSERT_TRUE(IsAvailable(961));
  EXPECT_FALSE(IsAvailable(960));

  Open(961);
  Player::Wait(FromSeconds(DELAY + 2));
  EXPECT_EQ(IsAvailable(960) + IsAvailable(961), 1);
}

}  // namespace
}  // namespace Tidewell
