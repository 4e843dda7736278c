#include "game/location/camera/camera_focus_handler.h"

#include <algorithm>

#include "engine/loop/time.h"
#include "engine/loop/waits.h"
#include "engine/render/camera.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/core/messages/camera_messages.h"
#include "game/location/camera/camera_utility.h"
#include "game/location_items/pivots/pivot.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/framework/element/ui_element.h"

namespace Tidewell {
namespace {

constexpr TimeSpan MAX_DELAY = 200ms;
// For one whose parts are placed once its show is over: a show lasts a fraction of a second.
constexpr TimeSpan MAX_SHOW_DELAY = 1s;

// A rectangle within the element, in the UI camera's world, as it stands at the element's own scale once open. A
// factory's panel slid off the buttons is measured where it stands over the factory, its strip on the roof, so that
// the camera brings that place clear of them and does not follow the panel as it slides back; a bubble with a tail
// where it stands.
Rect OpenInUi(const SceneObject& element, const Rect& within) {
  const Ref<SceneObject> parent = element.Parent();
  const auto bubble = element.GetComponentInParent<UiElementCore>();
  const Vector2 slid = bubble ? bubble->Shifted().XY() : Vector2{};
  const auto toWorld = [&](Vector2 corner) {
    const Vector3 inParent = element.LocalPosition() + Vector3{corner.X, corner.Y, 0};
    return (parent ? parent->TransformPoint(inParent) : inParent).XY() - slid;
  };
  return Rect::FromMinMax(toWorld(within.Min()), toWorld(within.Max()));
}

Rect OnMap(const Rect& inUi) {
  return Rect::FromMinMax(CameraUtility::GetWorldPositionFromUiToWorld(inUi.Min()).XY(),
                          CameraUtility::GetWorldPositionFromUiToWorld(inUi.Max()).XY());
}

// Waits until `rect` has an area and `isLaidOut` says its parts stand, or for the longest delay, and focuses the camera
// on it and its parts. Measured before then, a part that is placed later would stand elsewhere once the camera has
// moved, as under the screen's buttons.
Task<> FocusOnceLaidOut(std::function<bool()> isAlive, std::function<Rect()> rect,
                        std::function<std::vector<Rect>()> parts, std::function<bool()> isLaidOut, TimeSpan longest,
                        CancellationToken token) {
  const TimeSpan deadline = Time::GameTime() + longest;
  co_await WaitUntil(
      [&] {
        if (!isAlive()) return true;
        const Rect now = rect();
        return (now.Width > 0 && now.Height > 0 && isLaidOut()) || Time::GameTime() >= deadline;
      },
      token);
  if (!isAlive()) co_return;
  std::vector<Rect> onMap = parts();
  for (Rect& part : onMap) part = OnMap(part);
  Message::Camera::Position::FocusToRect::Publish(OnMap(rect()), true, true, std::move(onMap));
}

}  // namespace

REGISTER_STORED(CameraFocusTarget);
REGISTER_STORED(CameraFocusHandler);

// Where the element stands once it has opened: it is asked while the element still grows in from a smaller scale, and
// that scale would bring only a part of it on screen. Its parts are measured within it, where that scale is not.
Rect CameraFocusTarget::WorldRect() const {
  const std::vector<Rect> parts = PartsWithin();
  if (parts.empty()) return ToWorld(GetRect()->LocalRect());
  Rect whole = parts.front();
  for (const Rect& part : parts) whole = whole.Union(part);
  return ToWorld(whole);
}

std::vector<Rect> CameraFocusTarget::WorldParts() const {
  std::vector<Rect> parts = PartsWithin();
  for (Rect& part : parts) part = ToWorld(part);
  return parts;
}

std::vector<Rect> CameraFocusTarget::PartsWithin() const {
  const Ref<SceneObject> owner = Owner();
  std::vector<Rect> parts;
  for (const Ref<SceneObject>& part : _parts) {
    if (!Alive(part) || !part->IsActiveInHierarchy() || !part->GetRect()) continue;
    const Rect own = part->GetRect()->LocalRect();
    const Vector2 min = owner->InverseTransformPoint(part->TransformPoint({own.X, own.Y, 0})).XY();
    const Vector2 max = owner->InverseTransformPoint(part->TransformPoint({own.Max().X, own.Max().Y, 0})).XY();
    parts.push_back(Rect::FromMinMax(Vector2{std::min(min.X, max.X), std::min(min.Y, max.Y)},
                                     Vector2{std::max(min.X, max.X), std::max(min.Y, max.Y)}));
  }
  return parts;
}

bool CameraFocusTarget::IsLaidOut() const {
  if (!_placedAfterShow) return true;
  const auto element = Owner()->GetComponent<UiElementCore>();
  return !element || element->HasOpened();
}

Rect CameraFocusTarget::ToWorld(const Rect& withinOwner) const { return OpenInUi(*Owner(), withinOwner); }

void CameraFocusHandler::AddTarget(const Ref<CameraFocusTarget>& target) {
  BaseUiHandler::AddTarget(target);
  FocusOnceLaidOut(target).Forget();
}

Task<> CameraFocusHandler::FocusOnceLaidOut(Ref<CameraFocusTarget> target) {
  return Tidewell::FocusOnceLaidOut([target] { return Alive(target); }, [target] { return target->WorldRect(); },
                                    [target] { return target->WorldParts(); }, [target] { return target->IsLaidOut(); },
                                    target->IsPlacedAfterShow() ? MAX_SHOW_DELAY : MAX_DELAY, TokenOf(target));
}

// The bubble stands at the point that it follows, moved by its slide: measured on the screen and moved back by that.
std::optional<Rect> UnslidOnMap(const IUiElement& bubble) {
  const Ref<IUiElementModel> model = bubble.BaseModel();
  const Ref<SceneObject> object = bubble.GetSceneObject();
  const Ref<RectTransform> rect = bubble.ScreenRect();
  if (!model || !rect || !Alive(object)) return std::nullopt;
  const Ref<IPivot> pivot = model->TryGetPivot ? model->TryGetPivot() : model->Pivot();
  const auto camera = CameraUtility::WorldCamera();
  if (!Alive(pivot) || !camera) return std::nullopt;
  const Vector2 followed = camera->WorldToScreenPoint(pivot->WorldPosition() + model->PivotOffset).XY();
  const Vector2 standing = CameraUtility::GetScreenPositionInUi(object->Position());
  std::optional<Rect> onScreen;
  for (const Vector3 corner : rect->WorldCorners()) {
    const Rect point = Rect::Around(CameraUtility::GetScreenPositionInUi(corner), {});
    onScreen = onScreen ? onScreen->Union(point) : point;
  }
  if (!onScreen) return std::nullopt;
  const Vector2 back = followed - standing;
  const Vector3 low = camera->ScreenToWorldPoint(onScreen->Min() + back);
  const Vector3 high = camera->ScreenToWorldPoint(onScreen->Max() + back);
  return Rect::FromMinMax(low.XY(), high.XY());
}

Task<> FocusOnOpenedBubble(Ref<SceneObject> bubble, CancellationToken token) {
  const auto isAlive = [bubble] { return Alive(bubble) && bubble->IsActiveInHierarchy() && bubble->GetRect(); };
  return FocusOnceLaidOut(
      isAlive, [bubble, isAlive] { return isAlive() ? OpenInUi(*bubble, bubble->GetRect()->LocalRect()) : Rect{}; },
      [] { return std::vector<Rect>{}; }, [] { return true; }, MAX_DELAY, std::move(token));
}

}  // namespace Tidewell
