#include "game/location/camera/camera_focus_handler.h"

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
// that scale would bring only a part of it on screen.
Rect CameraFocusTarget::WorldRect() const {
  const Ref<SceneObject> owner = Owner();
  const Ref<SceneObject> parent = owner->Parent();
  const Rect local = GetRect()->LocalRect();
  const auto toWorld = [&](Vector2 corner) {
    const Vector3 inParent = owner->LocalPosition() + Vector3{corner.X, corner.Y, 0};
    return (parent ? parent->TransformPoint(inParent) : inParent).XY();
  };
  return Rect::FromMinMax(toWorld(local.Min()), toWorld(local.Max()));
}

void CameraFocusHandler::AddTarget(const Ref<CameraFocusTarget>& target) {
  BaseUiHandler::AddTarget(target);
  FocusOnceLaidOut(target).Forget();
}

Task<> CameraFocusHandler::FocusOnceLaidOut(Ref<CameraFocusTarget> target) {
  const TimeSpan deadline = Time::GameTime() + MAX_DELAY;
  co_await WaitUntil([target, deadline] { return HasArea(target) || Time::GameTime() >= deadline; }, TokenOf(target));
  if (!Alive(target)) co_return;

  const Rect inUi = target->WorldRect();
  const Rect onMap = Rect::FromMinMax(CameraUtility::GetWorldPositionFromUiToWorld(inUi.Min()).XY(),
                                      CameraUtility::GetWorldPositionFromUiToWorld(inUi.Max()).XY());
  Message::Camera::Position::FocusToRect::Publish(onMap, true, true);
}

}  // namespace Tidewell
