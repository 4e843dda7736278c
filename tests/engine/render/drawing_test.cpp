/*
 * Draws small scenes and pictures in memory and judges them by single pixels, recorded quads or
 * counts of rasterising. The DrawingTest cases have an engine, a camera and a white square asset,
 * and many read only the middle of a captured screen. The PictureTest cases do without the engine
 * and hand pictures to a Painter over a SoftwareDevice or a RecordingDevice, or ask for bitmaps
 * directly. What a picture keeps depends on the frames gone by, so these call Picture::BeginFrame
 * before each frame they draw.
 */
#include <algorithm>
#include <cmath>

#include "base/text/format.h"
#include "engine/assets/assets.h"
#include "engine/render/camera.h"
#include "engine/render/frame.h"
#include "engine/render/painter.h"
#include "engine/render/render_state.h"
#include "engine/render/screen.h"
#include "engine/render/software_device.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "engine/world/sprite_renderer.h"
#include "tests/support/engine_test.h"

namespace Tidewell {
namespace {

constexpr Color Red{1, 0, 0};
constexpr Color Green{0, 1, 0};
constexpr Color Blue{0, 0, 1};

// A screen of 200x100 pixels around the origin, with 10 pixels to a unit; "Square" is white and one unit wide.
class DrawingTest : public EngineTest {
protected:
  DrawingTest() {
    Screen::SetSize({200, 100});
    View->Owner()->SetPosition({0, 0, -10});
    AddAsset("Square.svg", R"(<svg width="100" height="100"><rect width="100" height="100" fill="#fff"/></svg>)");
  }

  static Ref<SpriteRenderer> AddSquare(Color color, int order = 0, const Ref<SceneObject>& parent = nullptr) {
    const auto square = SceneObject::Create("Square", parent)->AddComponent<SpriteRenderer>();
    square->SetSprite(Assets::Load<Sprite>("Square"));
    square->SetColor(color);
    square->SetSortingOrder(order);
    return square;
  }

  // Captures anew at each call, so a change shows without a Step. Squares left at the origin all
  // cover this pixel, which therefore tells which one is in front.
  static Color Centre() { return CaptureScreen().ColorAt(100, 50); }

  // Initialised before the constructor's body, which already moves the camera.
  Ref<Camera> View = SceneObject::Create("Camera")->AddComponent<Camera>();
};

class CountingPicture final : public Picture {
public:
  // Counts bitmaps really made; a request met from a kept bitmap adds nothing. It is mutable
  // because Rasterise is const.
  mutable int Rasterised = 0;

private:
  Bitmap Rasterise(Vector2Int size) const override {
    ++Rasterised;
    return Bitmap(size, Color::White());
  }
};

// White, fading from clear at the left to opaque at the right, so that any slip in filtering shows.
class GradientPicture final : public Picture {
  Bitmap Rasterise(Vector2Int size) const override {
    Bitmap bitmap(size);
    for (int x = 0; x < size.X; ++x)
      for (int y = 0; y < size.Y; ++y) bitmap.Row(y)[x] = Bitmap::Pack(Color::White().WithAlpha((x + 0.5f) / size.X));
    return bitmap;
  }
};

// Keeps the quads it is given.
class RecordingDevice final : public PaintDevice {
public:
  explicit RecordingDevice(bool scalesCheaply) : _scalesCheaply(scalesCheaply) {}

  Vector2Int Size() const override { return {200, 100}; }
  void Draw(const Quad& quad, const PixelBox&) override { Quads.push_back(quad); }
  // Decides who scales a picture between two sizes: with false the Painter filters a copy itself,
  // with true it leaves the stretching to the device.
  bool ScalesCheaply() const override { return _scalesCheaply; }

  std::vector<Quad> Quads;

private:
  bool _scalesCheaply;
};

TEST_F(DrawingTest, CameraConvertsBetweenScreenAndWorld) {
  View->Owner()->SetPosition({3, 1, -10});
  // The point lies 1 unit right of and 2 above the camera, so 10 and 20 pixels from the middle
  // (100, 50), with y running upwards. The third number is the distance from the camera's plane, 0
  // - (-10) = 10.
  EXPECT_LT(Distance(View->WorldToScreenPoint({4, 3, 0}), {110, 70, 10}), 1e-3f);
  EXPECT_LT(Distance(View->ScreenToWorldPoint({0, 0, 1}), {-7, -4, -9}), 1e-3f);

  // The view is now 100 pixels square but still 10 units high, so its upper right corner lies 5
  // units from (3, 1) each way, at (8, 6).
  View->SetPixelRect({100, 0, 100, 100});
  EXPECT_FLOAT_EQ(View->Aspect(), 1);
  EXPECT_LT(Distance(View->WorldToScreenPoint({3, 1, 0}), {150, 50, 10}), 1e-3f);
  EXPECT_LT(Distance(View->ViewportToWorldPoint({1, 1, 10}), {8, 6, 0}), 1e-3f);
}

// The conversions are kept between calls: each change that moves the view must be seen at the next one.
TEST_F(DrawingTest, CameraConversionsFollowEveryChangeAfterTheyWereAsked) {
  const auto parent = SceneObject::Create("Rig");
  View->Owner()->SetParent(parent);
  // Asked before anything changes, so that a conversion is already kept and could go stale.
  EXPECT_LT(Distance(View->WorldToScreenPoint({0, 0, 0}), {100, 50, 10}), 1e-3f);

  parent->SetPosition({1, 0, 0});  // Moves the camera along with its parent.
  EXPECT_LT(Distance(View->WorldToScreenPoint({0, 0, 0}), {90, 50, 10}), 1e-3f);
  EXPECT_LT(Distance(View->ScreenToWorldPoint({90, 50, 10}), {0, 0, 0}), 1e-3f);

  // A unit is now 5 pixels, so the camera's 1 unit to the right puts the origin at 100 - 5 = 95.
  View->SetOrthographicSize(10);  // Twice as much world on the screen.
  EXPECT_LT(Distance(View->WorldToScreenPoint({0, 0, 0}), {95, 50, 10}), 1e-3f);

  // With 200 pixels for 20 units a unit is 10 pixels again: 200 - 10 = 190.
  Screen::SetSize({400, 200});
  EXPECT_LT(Distance(View->WorldToScreenPoint({0, 0, 0}), {190, 100, 10}), 1e-3f);
  EXPECT_LT(Distance(View->ScreenToWorldPoint({190, 100, 10}), {0, 0, 0}), 1e-3f);
}

TEST_F(DrawingTest, OrderIsLayerThenOrderThenDistanceThenAge) {
  AddAsset("SortingLayers.json", R"({ "$type": "SortingLayerList", "_names": ["Ground", "Default"] })");
  // Alike in layer, order and distance, so the younger green one is in front. Each change below
  // then lets a stronger rule overturn the result before it.
  const auto red = AddSquare(Red);
  const auto green = AddSquare(Green);
  EXPECT_EQ(Centre(), Green);
  red->Owner()->SetPosition({0, 0, -1});
  EXPECT_EQ(Centre(), Red);
  green->SetSortingOrder(1);
  EXPECT_EQ(Centre(), Green);
  // Ground stands before Default in the list and so lies behind it, whatever the order within the
  // layer.
  green->SetSortingLayer(SortingLayer::Named("Ground"));
  EXPECT_EQ(Centre(), Red);

  // A misspelt layer stops the asset from loading instead of falling back to another layer.
  AddAsset("Typo.json", R"({ "components": [{ "$type": "SpriteRenderer", "_sortingLayer": "Grund" }] })");
  EXPECT_THROW(Assets::Load("Typo"), ContentError);
}

TEST_F(DrawingTest, AGroupTakesOnePlace) {
  const auto group = SceneObject::Create("Group")->AddComponent<SortingGroup>();
  // The orders 9 and 8 count only inside the group. Against blue the whole group stands at its own
  // order 0, below blue's 1.
  const auto red = AddSquare(Red, 9, group->Owner());
  const auto green = AddSquare(Green, 8, group->Owner());
  const auto blue = AddSquare(Blue, 1);
  // What is told of two renderers is what the screen shows.
  const auto isDrawnBefore = [](const Ref<SpriteRenderer>& back, const Ref<SpriteRenderer>& front) {
    return RenderState::Current().IsDrawnBefore(*back, *front) && !RenderState::Current().IsDrawnBefore(*front, *back);
  };
  EXPECT_EQ(Centre(), Blue);
  EXPECT_TRUE(isDrawnBefore(red, blue));
  group->SetSortingOrder(2);
  EXPECT_EQ(Centre(), Red);
  EXPECT_TRUE(isDrawnBefore(blue, red));
  EXPECT_TRUE(isDrawnBefore(green, red));
  // Outside the group red competes with its own order 1 and falls behind green, which still stands
  // at the group's 2.
  red->Owner()->SetParent(nullptr);
  red->SetSortingOrder(1);
  EXPECT_EQ(Centre(), Green);
  EXPECT_TRUE(isDrawnBefore(red, green));
  EXPECT_FALSE(RenderState::Current().IsDrawnBefore(*red, *red));
  group->Destroy();
  red->SetSortingOrder(9);
  Step();
  EXPECT_EQ(Centre(), Red);
}

TEST_F(DrawingTest, VisibilityFollowsTheLastFrameWithoutDrawing) {
  const auto square = AddSquare(Red);
  EXPECT_FALSE(square->IsVisible());
  Step();
  EXPECT_TRUE(square->IsVisible());

  // The view now spans x from 1 to 21, while the square ends at 0.5. The answer changes only with
  // the next frame.
  View->Owner()->SetPosition({11, 0, -10});
  EXPECT_TRUE(square->IsVisible());
  Step();
  EXPECT_FALSE(square->IsVisible());

  View->Owner()->SetPosition({0, 0, -10});
  // Lets through layer 5 alone, which the square joins only further down.
  View->SetCullingMask(1 << 5);
  Step();
  EXPECT_FALSE(square->IsVisible());
  EXPECT_EQ(Centre(), Color::Black());
  // The object's own layer and its enabled state count at once, without a Step, unlike the
  // camera's move above.
  square->Owner()->SetLayer(5);
  EXPECT_TRUE(square->IsVisible());
  square->SetEnabled(false);
  EXPECT_FALSE(square->IsVisible());
}

TEST_F(DrawingTest, FillAndGreyChangeTheArt) {
  AddAsset("Red.svg", R"(<svg viewBox="0 0 100 100"><rect width="100" height="100" fill="#f00"/></svg>)");
  const auto square = AddSquare(Color::White());
  square->SetSprite(Assets::Load<Sprite>("Red"));
  square->SetFillColor(Blue);
  // Halfway from the red art to the blue fill leaves half of each.
  square->SetFillPhase(0.5f);
  EXPECT_NEAR(Centre().R, 0.5f, 0.01f);
  EXPECT_NEAR(Centre().B, 0.5f, 0.01f);

  square->SetFillPhase(0);
  square->SetGrey(true);
  EXPECT_EQ(Centre().R, Centre().G);
  // Grey weighs the channels by brightness, and pure red counts for about 0.3.
  EXPECT_NEAR(Centre().R, 0.3f, 0.01f);
}

TEST_F(DrawingTest, TurnedArtHasNoDarkFringe) {
  AddAsset("Disc.svg", R"(<svg width="100" height="100"><circle cx="50" cy="50" r="40" fill="#fff"/></svg>)");
  View->SetBackgroundColor(Color::White());
  const auto disc = AddSquare(Color::White());
  disc->SetSprite(Assets::Load<Sprite>("Disc"));
  disc->Owner()->SetLocalEulerAngles({0, 0, 30});
  disc->Owner()->SetLocalScale({7.3f, 5.1f, 1});
  const Bitmap screen = CaptureScreen();
  // White on white must stay white throughout. Filtering that mixed in the black of clear pixels
  // would darken the rim. The rows lie one after another, so the range covers all 100 of them.
  EXPECT_TRUE(std::all_of(screen.Row(0), screen.Row(100), [](uint32_t pixel) { return pixel == 0xffffffff; }));
}

// A tap asks the art under the finger; a transparent part of a sprite is no part of what is seen.
TEST_F(DrawingTest, ArtIsFoundWhereItLeavesColour) {
  AddAsset("Disc.svg", R"(<svg width="100" height="100"><circle cx="50" cy="50" r="40" fill="#fff"/></svg>)");
  AddAsset("Frame.svg",
           R"(<svg width="30" height="30" data-border="10 10 10 10"><circle cx="15" cy="15" r="5"/></svg>)");
  const auto disc = AddSquare(Color::White());
  disc->SetSprite(Assets::Load<Sprite>("Disc"));
  disc->Owner()->SetPosition({3, 1, 0});
  disc->Owner()->SetLocalScale({2, 1, 1});
  // A radius of 40 in 100 gives half axes of 0.8 and 0.4. So (3.75, 1) is just inside, while
  // (3.78, 1.38) is within the sprite's rectangle but outside the ellipse, and (4.1, 1) is outside
  // both.
  struct Case {
    Vector2 Point;
    bool IsDrawn;
  };
  // The disc, one unit across, is stretched to an ellipse two units wide around (3, 1).
  for (const auto& [point, isDrawn] : {Case{{3, 1}, true}, Case{{3.75f, 1}, true}, Case{{3, 1.35f}, true},
                                       Case{{3.78f, 1.38f}, false}, Case{{2.2f, 0.62f}, false}, Case{{4.1f, 1}, false}})
    EXPECT_EQ(disc->IsDrawnAt(point), isDrawn) << point.X << "," << point.Y;

  // A quarter turn sets the long axis upright, so 0.75 units is now inside upwards and outside
  // sideways.
  disc->Owner()->SetLocalEulerAngles({0, 0, 90});
  EXPECT_TRUE(disc->IsDrawnAt({3, 1.75f}));
  EXPECT_FALSE(disc->IsDrawnAt({3.75f, 1}));

  AddAsset("Half.svg", R"(<svg width="100" height="100"><rect width="50" height="100" fill="#fff"/></svg>)");
  const auto half = AddSquare(Color::White());
  half->SetSprite(Assets::Load<Sprite>("Half"));
  EXPECT_TRUE(half->IsDrawnAt({-0.25f, 0}));
  EXPECT_FALSE(half->IsDrawnAt({0.25f, 0}));
  // The flip must reach the lookup of the art as well as its drawing.
  half->SetFlipX(true);
  EXPECT_FALSE(half->IsDrawnAt({-0.25f, 0}));
  EXPECT_TRUE(half->IsDrawnAt({0.25f, 0}));

  disc->SetColor(Color::White().WithAlpha(0));
  EXPECT_FALSE(disc->IsDrawnAt({3, 1}));
  disc->SetColor(Color::White());
  disc->SetEnabled(false);
  EXPECT_FALSE(disc->IsDrawnAt({3, 1}));

  // A sliced panel stretched to a size of its own is taken whole.
  const auto frame = AddSquare(Color::White());
  frame->SetSprite(Assets::Load<Sprite>("Frame"));
  // The panel reaches 2 units sideways and 1 up, so (1.9, 0.9) is in a corner where the art itself
  // is clear and still counts.
  frame->SetSize({4, 2});
  EXPECT_TRUE(frame->IsDrawnAt({1.9f, 0.9f}));
  EXPECT_FALSE(frame->IsDrawnAt({2.1f, 0}));
}

TEST_F(DrawingTest, AbsurdPosesDrawNothingWrong) {
  const auto square = AddSquare(Red);
  for (const float scale : {0.0f, 1e-6f, 1e30f, std::nanf(""), INFINITY}) {
    square->Owner()->SetLocalScale({scale, 1, 1});
    // The tilt keeps even an endlessly wide square off the corner: 10 units from the middle it has
    // moved about 1.8 units up or down, and the corner is 5 away.
    square->Owner()->SetLocalEulerAngles({0, 0, 10});
    EXPECT_EQ(CaptureScreen().ColorAt(0, 0), Color::Black()) << scale;
  }
}

TEST_F(DrawingTest, SlicesKeepTheirBorderAndClipsCut) {
  AddAsset("Frame.svg", R"(<svg width="30" height="30" data-border="10 10 10 10">
    <rect width="30" height="30" fill="#f00"/><rect x="10" y="10" width="10" height="10" fill="#00f"/></svg>)");
  Bitmap target({100, 50});
  SoftwareDevice device(target);
  Painter painter(device, Picture::Fit::Exact);
  // Cuts off the last 5 columns and the lowest 5 rows of the target.
  painter.PushClip({0, 5, 95, 45});
  // The 10 pixel borders keep their width while the middle grows from 10 to 80. The left edge at
  // 0.3 has to settle on a whole pixel, or columns such as 10 and 90 would come out mixed.
  painter.DrawSliced(*Assets::Load<Sprite>("Frame"), {}, {0.3f, 0, 100, 50});

  for (int x = 0; x < 100; ++x)
    EXPECT_EQ(target.ColorAt(x, 25), x >= 95 ? Color::Clear() : x < 10 || x >= 90 ? Red : Blue) << x;
  EXPECT_EQ(target.ColorAt(50, 44), Red);
  EXPECT_EQ(target.ColorAt(50, 45), Color::Clear());
}

TEST_F(DrawingTest, PartsAndSectorsShowAShare) {
  const auto square = Assets::Load<Sprite>("Square");
  Bitmap target({40, 20});
  SoftwareDevice device(target);
  Painter painter(device, Picture::Fit::Exact);
  // Parts are measured from below while bitmap rows count from the top: a quarter of 20 pixels
  // fills rows 15 to 19.
  painter.Draw(*square, {}, {0, 0, 20, 20}, {}, {0, 0, 1, 0.25f});
  // The quarter shown is the upper right one around the centre (30, 10).
  painter.DrawSector(*square, {}, {20, 0, 20, 20}, 0.25f);
  EXPECT_EQ(target.ColorAt(5, 14).A, 0);
  EXPECT_EQ(target.ColorAt(5, 15).A, 1);
  EXPECT_EQ(target.ColorAt(35, 5).A, 1);
  EXPECT_EQ(target.ColorAt(35, 15).A + target.ColorAt(25, 5).A, 0);
}

TEST_F(DrawingTest, SpritesReadTheirShapeOrSayWhatIsWrong) {
  // At 50 pixels to a unit the art is 2 by 4 units, and the pivot in the middle of its lower edge
  // puts the origin there.
  AddAsset("Tree.svg", R"(<svg width="100" height="200" data-pivot="0.5 0" data-ppu="50"/>)");
  EXPECT_EQ(Assets::Load<Sprite>("Tree")->Bounds(), (Rect{-1, 0, 2, 4}));
  EXPECT_GT(Assets::Load<Sprite>("emoji:🍎")->BitmapFor({20, 20}, Picture::Fit::Exact).ColorAt(12, 13).R, 0.7f);
  EXPECT_THROW(Assets::Load("emoji:x"), ContentError);

  // In turn: no size, a pivot with one number, no pixels to a unit, and borders of 5 + 5 that do
  // not fit into 9.
  for (const char* root : {"", R"(width="9" height="9" data-pivot="1")", R"(width="9" height="9" data-ppu="0")",
                           R"(width="9" height="9" data-border="5 0 5 0")"}) {
    AddAsset("Bad.svg", Format("<svg {}/>", root));
    EXPECT_THROW(Assets::Load("Bad"), ContentError) << root;
  }
}

TEST(PictureTest, AZoomRasterisesSeldomAndEndsSharp) {
  const CountingPicture picture;
  const auto drawAt = [&](int size) {
    Picture::BeginFrame();
    return picture.BitmapFor({size, size}, Picture::Fit::Near).Width();
  };
  // A bitmap may be stretched by up to 21 percent before a larger one is due: one of 100 serves up
  // to 121. So a few bitmaps cover all 101 sizes.
  for (int size = 100; size <= 200; ++size) EXPECT_GE(drawAt(size) * 1.21f, size);
  EXPECT_LE(picture.Rasterised, 5);

  // Holding one size brings the exact bitmap and lets the unused ones go, which is why 90 must be
  // rasterised afresh below.
  for (int frame = 0; frame < 300; ++frame) drawAt(200);
  EXPECT_EQ(drawAt(200), 200);
  const int before = picture.Rasterised;
  drawAt(90);
  EXPECT_EQ(picture.Rasterised, before + 1) << "The small bitmaps were let go.";

  // Beyond the limits every size is cut down to nearly the same bitmap, which is stretched anyway.
  const CountingPicture sea;
  for (int frame = 0; frame < 40; ++frame) {
    Picture::BeginFrame();
    // Integer division changes the size every ten frames, from 9000x6000 up to 9120x6090.
    sea.BitmapFor({9000 + frame / 10 * 40, 6000 + frame / 10 * 30}, Picture::Fit::Near);
  }
  EXPECT_EQ(sea.Rasterised, 1);
}

TEST(PictureTest, WhileAZoomRunsTheProcessorFiltersEachPictureOnceAndDrawsItsCopiesPixelOnPixel) {
  const CountingPicture picture;
  const auto drawFrame = [&](PaintDevice& device, float side, std::vector<float> lefts) {
    Picture::BeginFrame();
    Painter painter(device, Picture::Fit::Near);
    for (const float left : lefts) painter.Draw(picture, {}, {left, 20.3f, side, side});
  };
  RecordingDevice processor(false);
  // A steady size leaves a bitmap of exactly 40 by 40, the source for the zoomed sizes below.
  for (int frame = 0; frame < 10; ++frame) drawFrame(processor, 40, {0});
  const int rasterised = picture.Rasterised;

  processor.Quads.clear();
  // At 185 only 15 of 43.4 pixels are on the screen, so that one stretches the kept bitmap. The
  // other two share a copy filtered to 43 pixels.
  drawFrame(processor, 43.4f, {185, 10.2f, 60.7f});
  EXPECT_EQ(picture.Rasterised, rasterised);
  ASSERT_EQ(processor.Quads.size(), 3);
  EXPECT_EQ(processor.Quads[0].Pixels->Size(), (Vector2Int{40, 40})) << "Most of it lies out of sight.";
  const Quad& copy = processor.Quads[1];
  EXPECT_EQ(copy.Pixels->Size(), (Vector2Int{43, 43}));
  EXPECT_EQ(copy.Across.X, 43);
  // The quad starts at its upper left on whole pixels: 10.2 becomes 10, and 100 - (20.3 + 43.4) =
  // 36.3 becomes 36.
  EXPECT_EQ(copy.Origin, (Vector2{10, 36}));
  EXPECT_EQ(processor.Quads[2].Pixels, copy.Pixels);

  RecordingDevice card(true);
  drawFrame(card, 45.6f, {10.2f, 60.7f});
  for (const Quad& stretched : card.Quads) EXPECT_EQ(stretched.Pixels->Size(), (Vector2Int{40, 40}));
}

TEST(PictureTest, AZoomingFrameLooksLikeASharpOne) {
  const GradientPicture picture;
  const auto draw = [&](Picture::Fit fit, float side) {
    Bitmap target({200, 100});
    SoftwareDevice device(target);
    Picture::BeginFrame();
    Painter(device, fit).Draw(picture, {}, {30, 10, side, 60});
    return target;
  };
  // Leaves a bitmap 120 wide, which the next call stretches to 131.4 while the exact fit
  // rasterises for that size.
  for (int frame = 0; frame < 10; ++frame) draw(Picture::Fit::Near, 120);
  const Bitmap zooming = draw(Picture::Fit::Near, 131.4f);
  const Bitmap sharp = draw(Picture::Fit::Exact, 131.4f);
  // The fade rises by about 0.0076 a pixel, so a shift of three pixels would already break the
  // tolerance.
  for (int x = 0; x < 200; ++x) EXPECT_NEAR(zooming.ColorAt(x, 40).A, sharp.ColorAt(x, 40).A, 0.02f) << x;
}

}  // namespace
}  // namespace Tidewell
