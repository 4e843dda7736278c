/*
 * Publishes decoration messages and follows the flights they start. For each message the
 * controller takes an effect from its pool, which copies the picture, carries the copy along and
 * fades it, then destroys it and returns to the pool. The tests therefore compare two numbers, the
 * effects switched on and those resting in the pool, which holds 8 at the start.
 */
#include "game/ui/rewards/effects/decoration_effect.h"

#include <bit>

#include "engine/assets/assets.h"
#include "engine/canvas/graphics/image.h"
#include "engine/canvas/graphics/text_label.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/world/sprite_renderer.h"
#include "game/core/session/session.h"
#include "game/location/camera/camera_utility.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/states/state.h"
#include "game/location_items/views/base_view.h"
#include "game/ui/framework/service/ui_container.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/rewards/effect_messages.h"
#include "tests/support/items_test.h"

namespace Tidewell {
namespace {

// A bench of the town sends its picture to the shop button, as the storage's package does.
class DecorationEffectTest : public ItemsTest {
protected:
  void SetUp() override {
    StartPastTheLesson();
    Bench = Cast<BaseView>(CreateItem("bench", {32, 32})->ActiveState()->View());
    ASSERT_TRUE(Bench && Bench->Preview());
    // The controller is reached through the overlay layer's owner, so it is the one the running
    // interface uses and hears the published messages.
    Controller = Session::Service::Get<IUiService>()
                     ->GetLayer(UiElementLayer::OverlayEffectsLayer)
                     ->Owner()
                     ->GetComponentInChildren<DecorationEffectController>();
    ASSERT_TRUE(Controller);
  }

  void Send(const Ref<SceneObject>& picture) {
    Message::Effect::Decoration::Publish(1, Bench->WorldPosition(), picture);
  }

  // The flights on their way, each with its copy.
  std::vector<Ref<DecorationEffect>> Flying() const {
    std::vector<Ref<DecorationEffect>> flying;
    // Takes in inactive objects and then judges each effect by its own switch, so those resting in
    // the pool are not counted as flights.
    for (const auto& effect : Controller->Owner()->GetComponentsInChildren<DecorationEffect>(Inactive::Include))
      if (effect->Owner()->IsActiveSelf()) flying.push_back(effect);
    return flying;
  }

  // The waits in these tests are worked out from this value, so it has to change together with
  // that curve.
  static float Flight() { return 0.7f; }  // The curve's duration in content.

  Ref<BaseView> Bench;
  Ref<DecorationEffectController> Controller;
};

TEST_F(DecorationEffectTest, TheCopyOfThePictureFliesWithItsCountAndFadesOverTheLastPartOfTheWay) {
  const size_t pooled = Controller->EffectFactory()->PooledCount();
  EXPECT_EQ(pooled, 8u);
  Send(Bench->Preview());
  Step();

  const auto flying = Flying();
  ASSERT_EQ(flying.size(), 1u);
  const Ref<SceneObject> copy = flying[0]->Preview();
  ASSERT_TRUE(Alive(copy));
  const auto sprites = copy->GetComponentsInChildren<SpriteRenderer>(Inactive::Include);
  ASSERT_FALSE(sprites.empty());
  // The interface's camera draws the copy, and the map's bench stays where it is.
  const int interfaceLayer = std::countr_zero(CameraUtility::UiCamera()->CullingMask());
  // The position of the mask's lowest set bit is the layer's number: a mask of 32 would give layer
  // 5.
  for (const auto& sprite : sprites) EXPECT_EQ(sprite->Owner()->Layer(), interfaceLayer);
  EXPECT_NE(Bench->Preview()->Layer(), interfaceLayer);
  const auto count = flying[0]->Owner()->GetComponentInChildren<TextLabel>();
  ASSERT_TRUE(count);
  EXPECT_EQ(count->Text(), "1");

  const Vector3 start = flying[0]->Owner()->Position();
  RunFor(FromSeconds(0.5f * Flight()));
  EXPECT_NE(flying[0]->Owner()->Position(), start);
  EXPECT_FLOAT_EQ(sprites[0]->GetColor().A, 1);
  // Together with the half already flown this is 0.95 of the way, or 0.665 of 0.7 seconds, where
  // the copy must be nearly gone though it was still opaque at the middle.
  RunFor(FromSeconds(0.45f * Flight()));
  EXPECT_LT(sprites[0]->GetColor().A, 0.25f);

  // Brings the total to 0.965 seconds, well past the end, so the copy is destroyed and the effect
  // is back in the pool.
  RunFor(FromSeconds(0.3f));
  EXPECT_TRUE(Flying().empty());
  EXPECT_FALSE(Alive(copy));
  EXPECT_EQ(Controller->EffectFactory()->PooledCount(), pooled);
}

// As the popup of a decoration won sends its picture: a copy of the interface's, from where it stands, at its size.
TEST_F(DecorationEffectTest, APictureOfTheInterfaceFliesFromItsOwnPlaceAtItsOwnSize) {
  const auto layer = Session::Service::Get<IUiService>()->GetLayer(UiElementLayer::Default)->Owner();
  const Ref<SceneObject> picture = SceneObject::CreateRect("Picture", layer);
  picture->GetRect()->SetSize({120, 90});
  picture->SetLocalPosition({-200, 100, 0});
  picture->AddComponent<Image>()->SetSprite(Assets::Load<Sprite>("Art/Storage/silo"));
  Step();
  // The zero position is there to be ignored: a flight that began at it instead of at the
  // picture's own place would fail the checks on the centre.
  Message::Effect::Decoration::Publish(1, Vector3{}, picture);
  Step();

  const auto flying = Flying();
  ASSERT_EQ(flying.size(), 1u);
  const Ref<SceneObject> copy = flying[0]->Preview();
  ASSERT_TRUE(copy && copy->GetRect());
  // Compared in world units, since the copy and the picture hang under different parents and their
  // local sizes need not match.
  const Rect shown = copy->GetRect()->WorldRect();
  const Rect original = picture->GetRect()->WorldRect();
  // The scale curve only changes the size a little.
  EXPECT_NEAR(shown.Center().X, original.Center().X, original.Width * 0.2f);
  EXPECT_NEAR(shown.Center().Y, original.Center().Y, original.Height * 0.2f);
  // Both sides must scale alike, so a copy stretched along one side fails even when its width is
  // within the bounds below.
  EXPECT_NEAR(shown.Width / original.Width, shown.Height / original.Height, 0.01f);
  EXPECT_GT(shown.Width, original.Width * 0.7f);
  EXPECT_LT(shown.Width, original.Width * 1.3f);

  const Ref<Image> image = copy->GetComponent<Image>();
  ASSERT_TRUE(image);
  RunFor(FromSeconds(0.95f * Flight()));
  EXPECT_LT(image->GetColor().A, 0.25f);
  RunFor(FromSeconds(0.3f));
  EXPECT_TRUE(Flying().empty());
  // Only the copy goes with the flight; the picture still belongs to whoever sent it.
  EXPECT_TRUE(Alive(picture));
}

TEST_F(DecorationEffectTest, FlightsAtOnceEachHaveAnEffectWhichThePoolKeepsAfterwards) {
  // Two more than the pool's 8, all in one frame: the pool runs empty, two effects are made anew,
  // and all 10 stay in it afterwards.
  for (int sent = 0; sent < 10; ++sent) Send(Bench->Preview());
  Step();
  EXPECT_EQ(Flying().size(), 10u);
  EXPECT_EQ(Controller->EffectFactory()->PooledCount(), 0u);
  RunFor(FromSeconds(Flight() + 0.3f));
  EXPECT_TRUE(Flying().empty());
  EXPECT_EQ(Controller->EffectFactory()->PooledCount(), 10u);
}

TEST_F(DecorationEffectTest, WithoutAPictureNothingIsSeenAndTheEffectComesBack) {
  const Ref<SceneObject> gone = SceneObject::Create("Gone");
  gone->DestroyImmediate();
  // Covers both ways to have no picture: a null reference, and one that still points to a
  // destroyed object.
  for (const Ref<SceneObject>& picture : {Ref<SceneObject>(), gone}) {
    Send(picture);
    Step();
    EXPECT_TRUE(Flying().empty());
    // An effect is taken even though nothing shows, leaving 7 of 8, and it must come back once the
    // usual flight time is over or the pool would shrink with each such message.
    EXPECT_EQ(Controller->EffectFactory()->PooledCount(), 7u);
    RunFor(FromSeconds(Flight() + 0.3f));
    EXPECT_EQ(Controller->EffectFactory()->PooledCount(), 8u);
  }
}

}  // namespace
}  // namespace Tidewell
