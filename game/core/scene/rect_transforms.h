#pragma once

#include <optional>

#include "base/math/rect.h"
#include "base/object/ref.h"
#include "game/core/scene/bounds.h"

// Measuring and placing the rectangles of the interface.
namespace Tidewell {

class RectTransform;

enum class Space { World, Self };

// From the lower left corner to the upper right one, so a turned or mirrored rectangle may have a negative size.
Bounds GetWorldBounds(const Ref<RectTransform>& rect);
Rect GetWorldRect(const Ref<RectTransform>& rect);

void SetParent(const Ref<RectTransform>& rect, const Ref<RectTransform>& parent, Vector2 targetAnchPos);

// Null when the parent is no rectangle.
Ref<RectTransform> GetParent(const Ref<RectTransform>& rect);

// Takes the size, and the pivot that puts the origin where `local` has it.
void SetSizeWithCurrentAnchors(const Ref<RectTransform>& rect, const Rect& local);

// The position counted from the parent's pivot, for a rectangle anchored at its parent's middle.
void SetLocalPos(const Ref<RectTransform>& rect, Vector2 localPos, std::optional<Vector2> customParentPivot = {});
Vector2 GetLocalPos(const Ref<RectTransform>& rect, std::optional<Vector2> customParentPivot = {});

void Move(const Ref<RectTransform>& rect, Vector2 translation, Space relativeTo = Space::World);

// Lays out the rectangle and all inside it now.
void ForceRebuildLayoutImmediate(const Ref<RectTransform>& rect);

}  // namespace Tidewell
