#include "game/core/scene/scene_objects.h"

#include <cmath>

#include "engine/loop/waits.h"
#include "engine/world/collider.h"
#include "engine/world/line_renderer.h"
#include "game/core/scene/hierarchy.h"
#include "game/core/session/session.h"

namespace Tidewell {
namespace {

Task<> DestroyAfter(Ref<SceneObject> object, float time) {
  co_await Delay(FromSeconds(time), object->Lifetime());
  object->Destroy();
}

int LayerNamed(std::string_view name) {
  return name == "Default" ? 0 : name == "Ignore Raycast" ? Physics2D::IgnoreRaycastLayer : name == "UI" ? 5 : -1;
}

}  // namespace

void Destroy(const Ref<SceneObject>& object, float time) {
  if (time > 0)
    DestroyAfter(object, time).Forget();
  else
    object->Destroy();
}

Ref<SceneObject> SetDontDestroyOnLoad(const Ref<SceneObject>& object, bool autoDestroyOnReload) {
  object->KeepOnSceneLoad();
  if (autoDestroyOnReload) Session::Token().Register(Bind(object, &SceneObject::Destroy)).Detach();
  return object;
}

void SetPose(const Ref<SceneObject>& object, Vector3 position, Vector3 rotation, bool localParams) {
  if (localParams) return SetLocalParams(object, position, rotation);
  object->SetPosition(position);
  object->SetEulerAngles(rotation);
}

void DrawCircle(const Ref<SceneObject>& object, float radius, float lineWidth) {
  std::vector<Vector3> points;
  for (float degrees = 0; degrees <= 360; ++degrees)
    points.emplace_back(radius * std::sin(degrees * DegreesToRadians), 0,
                        radius * std::cos(degrees * DegreesToRadians));
  const auto line = object->AddComponent<LineRenderer>();
  line->SetWidth(lineWidth);
  line->SetPositions(std::move(points));
}

bool HasLayer(uint32_t mask, std::string_view layer) { return HasLayer(mask, LayerNamed(layer)); }

}  // namespace Tidewell
