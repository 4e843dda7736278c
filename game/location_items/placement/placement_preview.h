#pragma once

#include <array>
#include <string>

#include "base/math/rect.h"
#include "base/math/vector.h"
#include "base/object/ref.h"

namespace Tidewell {

class ILocationGrid;
class IRendererController;
class SceneObject;

// What the ways of placing an item have in common.
namespace Placement {

// Of the loaded location; null when it has none.
Ref<ILocationGrid> Grid();

// Whether the whole footprint is free grass, off the lanes. An empty one never is.
bool Fits(const Ref<ILocationGrid>& grid, Vector2Int cell, Vector2Int dimensions);

// The part of the world that the footprint's cells cover, to their outer edges.
Rect FootprintRect(const ILocationGrid& grid, Vector2Int cell, Vector2Int dimensions);

// One cell outside the middle of each side, clockwise from the upper right one.
std::array<Vector3, 4> ArrowPositions(const ILocationGrid& grid, Vector2Int cell, Vector2Int dimensions);

// A copy of an item's look that takes no taps and has a renderer controller. Of a view, only its preview is copied.
Ref<SceneObject> CreatePreview(const Ref<SceneObject>& look, const Ref<SceneObject>& parent);

// Nothing without a template.
void PlayDropEffect(const Ref<SceneObject>& effect, const ILocationGrid& grid, Vector2Int cell, Vector2Int dimensions);

// Lets the reason why an item cannot stand there fly up from a point of the map.
void ShowRefusal(const std::string& localizationKey, Vector3 worldPosition);

}  // namespace Placement

}  // namespace Tidewell
