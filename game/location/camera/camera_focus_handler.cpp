#include "game/location/camera/camera_focus_handler.h"

#include <algorithm>

#include "engine/loop/time.h"
#include "engine/loop/waits.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/core/messages/camera_messages.h"
#include "game/location/camera/camera_utility.h"

namespace Tidewell {
namespace {

constexpr TimeSpan MAX_DELAY = 200ms;

bool HasArea(const Ref<CameraFocusTarget>& target) {
  return Alive(target) && target->WorldRect().Width > 0 && target->WorldRect().Height > 0;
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

Rect CameraFocusTarget::ToWorld(const Rect& withinOwner) const {
  const Ref<SceneObject> owner = Owner();
  const Ref<SceneObject> parent = owner->Parent();
  const auto toWorld = [&](Vector2 corner) {
    const Vector3 inParent = owner->LocalPosition() + Vector3{corner.X, corner.Y, 0};
    return (parent ? parent->TransformPoint(inParent) : inParent).XY();
  };
  return Rect::FromMinMax(toWorld(withinOwner.Min()), toWorld(withinOwner.Max()));
}

void CameraFocusHandler::AddTarget(const Ref<CameraFocusTarget>& target) {
  BaseUiHandler::AddTarget(target);
  FocusOnceLaidOut(target).Forget();
}

Task<> CameraFocusHandler::FocusOnceLaidOut(Ref<CameraFocusTarget> target) {
  const TimeSpan deadline = Time::GameTime() + MAX_DELAY;
  co_await WaitUntil([target, deadline] { return HasArea(target) || Time::GameTime() >= deadline; }, TokenOf(target));
  if (!Alive(target)) co_return;

  const auto onMap = [](const Rect& inUi) {
    return Rect::FromMinMax(CameraUtility::GetWorldPositionFromUiToWorld(inUi.Min()).XY(),
                            CameraUtility::GetWorldPositionFromUiToWorld(inUi.Max()).XY());
  };
  std::vector<Rect> parts = target->WorldParts();
  for (Rect& part : parts) part = onMap(part);
  Message::Camera::Position::FocusToRect::Publish(onMap(target->WorldRect()), true, true, std::move(parts));
}

}  // namespace Tidewell
