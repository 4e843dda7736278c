#include "game/core/scene/rect_transforms.h"

#include "engine/canvas/layout/layout.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/core/scene/rect_utility.h"

namespace Tidewell {
namespace {

Vector2 ParentPivotFromMiddle(const Ref<RectTransform>& rect, std::optional<Vector2> customPivot) {
  const Ref<RectTransform> parent = GetParent(rect);
  return parent->Size() * (customPivot.value_or(parent->Pivot()) - Vector2{0.5f, 0.5f});
}

}  // namespace

Bounds GetWorldBounds(const Ref<RectTransform>& rect) {
  const auto corners = rect->WorldCorners();
  return {corners[0], corners[2]};
}

Rect GetWorldRect(const Ref<RectTransform>& rect) {
  const Bounds bounds = GetWorldBounds(rect);
  return Rect::FromMinMax(bounds.Min.XY(), bounds.Max.XY());
}

void SetParent(const Ref<RectTransform>& rect, const Ref<RectTransform>& parent, Vector2 targetAnchPos) {
  rect->Owner()->SetParent(parent ? parent->Owner() : nullptr);
  rect->SetAnchoredPosition(targetAnchPos);
}

Ref<RectTransform> GetParent(const Ref<RectTransform>& rect) {
  const Ref<SceneObject> parent = rect->Owner()->Parent();
  return parent ? parent->GetRect() : nullptr;
}

void SetSizeWithCurrentAnchors(const Ref<RectTransform>& rect, const Rect& local) {
  rect->SetSize(local.Size());
  rect->SetPivot(GetPivot(local));
}

void SetLocalPos(const Ref<RectTransform>& rect, Vector2 localPos, std::optional<Vector2> customParentPivot) {
  rect->SetAnchoredPosition(localPos + ParentPivotFromMiddle(rect, customParentPivot));
}

Vector2 GetLocalPos(const Ref<RectTransform>& rect, std::optional<Vector2> customParentPivot) {
  return rect->AnchoredPosition() - ParentPivotFromMiddle(rect, customParentPivot);
}

void Move(const Ref<RectTransform>& rect, Vector2 translation, Space relativeTo) {
  if (relativeTo == Space::Self)
    translation = Affine::FromPose({}, rect->Owner()->EulerAngles(), Vector3::One()).ApplyToVector(translation).XY();
  rect->SetAnchoredPosition(rect->AnchoredPosition() + translation);
}

void ForceRebuildLayoutImmediate(const Ref<RectTransform>& rect) { Layout::RebuildImmediate(rect->Owner()); }

}  // namespace Tidewell
