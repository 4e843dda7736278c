/*
 * Centres an outline sprite on a square footprint and lets it grow to full size with a tween.
 */
#include "game/location/input/interaction/click_selection.h"

#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "engine/world/sprite_renderer.h"
#include "game/location/grid/location_grid.h"

namespace Tidewell {

REGISTER_STORED(ClickSelection);

void ClickSelection::SetVisible(bool isVisible) { _strokeSpriteRenderer->Owner()->SetActive(isVisible); }

bool ClickSelection::UpdateStroke(Vector3 worldPosition, const ILocationGrid& locationGrid, Vector2Int dimensions) {
  const int side = dimensions.X;
  // With three entries, 3x3 is drawn, while 4x4 and 2x3 return false and leave the stroke as it
  // was.
  if (side != dimensions.Y || side < 1 || side > std::ssize(_strokeInfos)) return false;
  const StrokeInfo& info = _strokeInfos.at(side - 1);
  const Vector2Int top = locationGrid.GetAxialPosition(worldPosition);
  const Vector2Int bottom = top + Vector2Int{side - 1, side - 1};

  const auto& stroke = _strokeSpriteRenderer->Owner();
  // A 3x3 square from cell (4, 4) ends at (6, 6); the midpoint of those two cells is its centre.
  stroke->SetPosition((locationGrid.GetWorldPosition(top) + locationGrid.GetWorldPosition(bottom)) / 2);
  stroke->SetLocalScale(Vector3::One() * _ratio * info._scale);
  // A tween left from the last selection would compete for the scale. With _ratio 0.75 and _scale
  // 2 the new one grows from 1.5 to 2.
  Tweens::Kill(stroke);
  Tweens::Scale(stroke, info._scale, _duration);
  _strokeSpriteRenderer->SetSprite(info._sprite);
  return true;
}

}  // namespace Tidewell
