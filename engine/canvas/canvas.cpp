/*
 * Sizes, orders and draws canvases, and converts points between screen and world. Enabled canvases
 * sit in an engine module, which refits the outermost ones on the layout stage and on a screen
 * change, then rebuilds marked layouts. Mode, camera and scale come from the outermost canvas,
 * found by walking up the parents. Drawing walks down from a canvas that sorts for itself and
 * gathers graphics with the alpha, clip and raycast state their ancestors give them.
 */
#include "engine/canvas/canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphics/graphic.h"
#include "engine/canvas/layout/layout.h"
#include "engine/canvas/pointer/event_system.h"
#include "engine/loop/engine.h"
#include "engine/render/camera.h"
#include "engine/render/painter.h"
#include "engine/render/screen.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {
namespace {

// The pointers own nothing: OnEnable adds a canvas and OnDisable takes it out. A change to the
// list, or to which canvases sort for themselves, must raise OrderChanges, or orders kept by
// callers go stale.
struct EnabledCanvases final : EngineModule {
  std::vector<Canvas*> All;
  uint64_t OrderChanges = 0;
  const Subscription Fitting = Loop::On(Stage::Layout).Subscribe(&Canvas::ForceUpdateCanvases, 200);
  // At once, so that what the rest of this frame places or hits on a canvas meets its new size.
  const Subscription Resizing = Screen::OnChanged().Subscribe(&Canvas::ForceUpdateCanvases);
};

std::vector<Canvas*>& Enabled() { return Engine::Module<EnabledCanvases>().All; }

// Alphas multiply, so 0.5 inside 0.5 gives 0.25. Once a group lets the pointer through, no group
// further along can block it again.
void ApplyGroup(const CanvasGroup& group, Canvas::Shown& shown) {
  shown.Alpha *= group.Alpha();
  shown.BlocksRaycasts = shown.BlocksRaycasts && group.BlocksRaycasts();
}

}  // namespace

REGISTER_STORED(Canvas);
REGISTER_STORED(CanvasScaler);

std::vector<Ref<Canvas>> Canvas::InDrawingOrder() {
  std::vector<Ref<Canvas>> canvases;
  for (Canvas* canvas : Enabled())
    if (canvas->SortsForItself()) canvases.emplace_back(canvas);
  // False sorts before true, so overlays come last and end on top. The owner's id settles ties,
  // which this sort would otherwise leave in no fixed order.
  std::ranges::sort(canvases, {}, [](const Ref<Canvas>& canvas) {
    const Ref<Camera> camera = canvas->WorldCamera();
    return std::tuple(canvas->IsOverlay(), camera ? camera->Depth() : 0, canvas->GetSortingLayer(),
                      canvas->SortingOrder(), canvas->Owner()->Id());
  });
  return canvases;
}

uint64_t Canvas::OrderChanges() { return Engine::Module<EnabledCanvases>().OrderChanges; }

void Canvas::SetOverrideSorting(bool overrides) {
  if (std::exchange(_overrideSorting, overrides) != overrides) ++Engine::Module<EnabledCanvases>().OrderChanges;
}

Ref<Canvas> Canvas::Of(const SceneObject& object) { return object.GetComponentInParent<Canvas>(Inactive::Include); }

void Canvas::ForceUpdateCanvases() {
  // Walks a copy that holds references, so a canvas enabled or disabled meanwhile cannot upset the
  // loop. Layouts come after, as they build on the new sizes.
  for (const auto& canvas : std::vector<Ref<Canvas>>(Enabled().begin(), Enabled().end())) canvas->FitToScreen();
  Layout::RebuildAllMarked();
}

// Starts at the parent, because Of would find this canvas itself.
Ref<Canvas> Canvas::OuterCanvas() const { return Owner()->Parent() ? Of(*Owner()->Parent()) : nullptr; }

Ref<Canvas> Canvas::RootCanvas() const {
  const Ref<Canvas> outer = OuterCanvas();
  return outer ? outer->RootCanvas() : const_cast<Canvas*>(this);
}

Ref<Camera> Canvas::WorldCamera() const { return CameraUnder(*RootCanvas()); }

// The root's own camera wins while it lives; otherwise the first one showing this canvas's layer,
// not the root's, is taken. Null also comes back when no camera fits, and the conversions below
// then treat screen and world coordinates as the same.
Ref<Camera> Canvas::CameraUnder(const Canvas& root) const {
  if (root._mode == CanvasMode::Overlay) return nullptr;
  if (const auto camera = root._worldCamera.Lock(); Alive(camera)) return camera;
  for (const auto& camera : Camera::All())
    if (camera->ShowsLayer(Owner()->Layer())) return camera;
  return nullptr;
}

void Canvas::SetWorldCamera(const Ref<Camera>& camera) {
  _worldCamera = camera;
  FitToScreen();
}

float Canvas::ScaleFactor() const { return ScaleFactorOf(*RootCanvas()); }

float Canvas::ScaleFactorOf(const Canvas& root) {
  const auto scaler = root.Owner()->GetComponent<CanvasScaler>();
  return scaler ? scaler->ScaleFactor() : 1;
}

Vector3 Canvas::ScreenToWorld(Vector2 screen) const {
  const Ref<Camera> camera = WorldCamera();
  return {camera ? camera->ScreenToWorldPoint(screen).XY() : screen, Owner()->Position().Z};
}

Vector2 Canvas::WorldToScreen(Vector3 world) const {
  const Ref<Camera> camera = WorldCamera();
  return (camera ? camera->WorldToScreenPoint(world) : world).XY();
}

Affine Canvas::WorldToScreenTransform() const {
  const Ref<Camera> camera = WorldCamera();
  return camera ? camera->WorldToScreen() : Affine{};
}

std::vector<Canvas::Shown> Canvas::ShownGraphics() const {
  Shown inherited;
  // Starts above the owner, whose own group CollectShown applies. Starting at the owner would
  // count that group twice and turn an alpha of 0.5 into 0.25.
  if (const Ref<SceneObject> parent = Owner()->Parent())
    for (const auto& group : parent->GetComponentsInParent<CanvasGroup>())
      if (group->IsEnabled()) ApplyGroup(*group, inherited);
  std::vector<Shown> shown;
  CollectShown(*Owner(), inherited, shown);
  return shown;
}

// `inherited` is a copy for each object, so a group or mask reaches its descendants but not its
// siblings.
void Canvas::CollectShown(const SceneObject& object, Shown inherited, std::vector<Shown>& shown) const {
  const auto canvas = object.GetComponent<Canvas>();
  // An inner canvas that sorts for itself draws its own branch; a disabled one hides its branch.
  if (canvas && canvas.Get() != this && (canvas->_overrideSorting || !canvas->IsEnabled())) return;
  if (const auto group = object.GetComponent<CanvasGroup>(); group && group->IsEnabled()) ApplyGroup(*group, inherited);

  for (const auto& graphic : object.GetComponents<Graphic>())
    if (graphic->IsEnabled() && object.GetRect()) shown.emplace_back(inherited).Item = graphic;

  // Comes after the object's own graphics, which its mask therefore leaves whole. Nested masks
  // only narrow: spans 0 to 100 and 50 to 200 leave 50 to 100.
  if (const auto mask = object.GetComponent<RectMask>(); mask && mask->IsEnabled()) {
    const Rect area = object.GetRect()->WorldRect();
    inherited.Clip = inherited.Clip ? inherited.Clip->Intersection(area) : area;
  }
  for (const auto& child : object.Children())
    if (child->IsActiveSelf()) CollectShown(*child, inherited, shown);
}

// Children may lie anywhere, so a canvas is never culled as a whole.
Rect Canvas::LocalBounds() const { return Rect::Around({}, {1e6f, 1e6f}); }

void Canvas::Draw(Painter& painter) const {
  // An inner canvas without its own sorting is drawn by the canvas around it, and would show twice
  // without this.
  if (!SortsForItself()) return;
  for (const Shown& shown : ShownGraphics()) {
    if (shown.Alpha <= 0) continue;
    if (shown.Clip) painter.PushClip(*shown.Clip);
    shown.Item->Draw(painter, shown.Alpha);
    if (shown.Clip) painter.PopClip();
  }
}

bool Canvas::IsShownBy(const Camera& camera) const {
  // An overlay has a null camera, which equals no camera's address, so it is shown by none.
  return Mode() == CanvasMode::World ? Renderer::IsShownBy(camera) : WorldCamera().Get() == &camera;
}

void Canvas::OnEnable() {
  Renderer::OnEnable();
  Enabled().push_back(this);
  ++Engine::Module<EnabledCanvases>().OrderChanges;
  EventSystem::Start();
  FitToScreen();
}

void Canvas::OnDisable() {
  std::erase(Enabled(), this);
  ++Engine::Module<EnabledCanvases>().OrderChanges;
  Renderer::OnDisable();
}

// Every frame, for every canvas: an outermost one is its own root, and its camera and scale are looked up once.
void Canvas::FitToScreen() const {
  if (_mode == CanvasMode::World) return;
  const Ref<RectTransform> rect = GetRect();
  // An inner canvas keeps the rectangle it was given; only the outermost follows the screen.
  if (!rect || OuterCanvas()) return;
  const Ref<Camera> camera = CameraUnder(*this);
  const Rect pixels = camera ? camera->PixelRect() : Screen::Area();
  const float scaleFactor = ScaleFactorOf(*this);
  // World units for each canvas unit. With an orthographic size of 5, 720 pixels of height and a
  // factor of 1.5, this is 1.5 * 10 / 720, about 0.021. Without a camera a pixel is a world unit.
  const float scale = scaleFactor * (camera ? 2 * camera->OrthographicSize() / pixels.Height : 1);
  const Vector3 center = camera ? camera->ViewportToWorldPoint({0.5f, 0.5f, _planeDistance}) : pixels.Center();

  rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect->SetPivot({0.5f, 0.5f});
  // The scale above makes up for this division: 1920 by 1080 pixels at a factor of 1.5 give 1280
  // by 720 units, which fill the view again.
  rect->SetSizeDelta(pixels.Size() / scaleFactor);
  if (Owner()->LocalScale().X != scale) Owner()->SetLocalScale({scale, scale, scale});
  if (Owner()->Position() != center) Owner()->SetPosition(center);
}

float CanvasScaler::ScaleFactor() const {
  const float byWidth = Screen::Area().Width / _referenceResolution.X;
  const float byHeight = Screen::Area().Height / _referenceResolution.Y;
  // The smaller ratio keeps the whole layout on screen. For 1280 by 1080 pixels and a 1280 by 720
  // reference, the ratios are 1 and 1.5, so the factor is 1.
  if (!_matchWidthOrHeight) return std::min(byWidth, byHeight);
  // A weighted geometric mean: those same ratios with a match of 0.5 give about 1.22.
  return std::pow(byWidth, 1 - *_matchWidthOrHeight) * std::pow(byHeight, *_matchWidthOrHeight);
}

// The object must lie on or below a canvas, here and in LocalToScreenPoint.
Vector2 ScreenToLocalPoint(const SceneObject& object, Vector2 screen) {
  return object.InverseTransformPoint(Canvas::Of(object)->ScreenToWorld(screen)).XY();
}

Vector2 LocalToScreenPoint(const SceneObject& object, Vector2 local) {
  return Canvas::Of(object)->WorldToScreen(object.TransformPoint(local));
}

}  // namespace Tidewell
