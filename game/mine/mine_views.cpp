/*
 * Draws the mine's cells and the items on them, and passes taps on a cell to the field. Initialize
 * binds a view to its tile and has the factory create the item, Show brings the pictures up to
 * date with the tile, and Release gives the item back so that the view can serve another cell. The
 * view remembers its last sprite name and hidden state, which spares Show needless work.
 */
#include "game/mine/mine_views.h"

#include "engine/animation/skeleton_graphic.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphics/image.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/set_active.h"
#include "game/core/animation/skeletal_animation_utility.h"
#include "game/core/scene/rect_transforms.h"
#include "game/mine/mine_factories.h"
#include "game/mine/mine_field.h"

namespace Tidewell {
namespace {

// An object's position is its pivot, which need not be its middle, so the bounds are used where
// there is a rectangle.
Vector3 CenterOf(const Ref<SceneObject>& object) {
  if (const auto rect = object->GetRect()) return GetWorldBounds(rect).Center();
  return object->Position();
}

}  // namespace

REGISTER_STORED(MineTileView);
REGISTER_STORED(MineItem);
REGISTER_STORED(MineTool);
REGISTER_STORED(MineResource);
REGISTER_STORED(MineContainer);

void MineTileView::OnValidate() {
  if (!_canvasGroup) _canvasGroup = Owner()->GetComponent<CanvasGroup>();
}

Vector3 MineTileView::CenterWorldPosition() const { return CenterOf(Owner()); }

void MineTileView::Initialize(Ref<MineTile> tile, Weak<MineField> field,
                              const Ref<CompositeMineItemFactory>& itemFactory) {
  _tile = std::move(tile);
  _mineField = std::move(field);
  _itemFactory = itemFactory;
  if (_tile->Item() && itemFactory) {
    _mineItem = itemFactory->Create(Ref<MineTileView>(this), _tile->Item());
    // The top image gives way to an item, and stays if the factory returns none.
    SetActive(_topImage, !_mineItem);
  }
  // A tile taken from the pool still shows how its last cell was seen.
  ShowVisibility(_tile->Hidden());
}

void MineTileView::Release() {
  if (_mineItem) {
    // The factory is held weakly; if it is already gone, the view just lets go of the item.
    if (const auto factory = _itemFactory.Lock()) factory->Destroy(_mineItem);
    _mineItem = nullptr;
    SetActive(_topImage, true);
  }
  _tile = nullptr;
  _mineField = {};
  SetActive(_cracksImage, false);
}

void MineTileView::Show(const MineTile& tile) {
  if (tile.SpriteName() != _spriteName) ShowBody(tile.SpriteName());
  SetActive(_cracksImage, tile.ShowsCracks());
  ShowBorders(tile);
  // Visibility is applied again only when it changes, except in a view without a canvas group,
  // which applies it at each call.
  if (tile.Hidden() != _hidden || !_canvasGroup) ShowVisibility(tile.Hidden());
}

void MineTileView::ShowBody(const std::string& key) {
  _spriteName = key;
  if (!_tileImage) return;
  // The first name that begins with the key wins, so the order of _tileSprites matters: the key
  // "ab" fits both "ab_1" and "abc". With no match the picture is cleared.
  const auto found =
      std::ranges::find_if(_tileSprites, [&](const auto& sprite) { return sprite._name.starts_with(key); });
  _tileImage->SetSprite(found == _tileSprites.end() ? nullptr : found->_sprite);
}

void MineTileView::ShowBorders(const MineTile& tile) {
  // The borders run clockwise from the top.
  const auto& borders = tile.Borders();
  SetActive(_topBorderImage, borders[0]);
  SetActive(_rightBorderImage, borders[1]);
  SetActive(_bottomBorderImage, borders[2]);
  SetActive(_leftBorderImage, borders[3]);
}

// A tile out of sight lets taps through, and its rim turns grey; one in sight is drawn over its neighbours.
void MineTileView::ShowVisibility(bool hidden) {
  _hidden = hidden;
  if (_canvasGroup) _canvasGroup->SetBlocksRaycasts(!hidden);
  SetActive(_veilImage, hidden);
  const Color rim = hidden ? Color{0.5f, 0.5f, 0.5f, 1} : Color::White();
  for (const auto& border : {_topBorderImage, _bottomBorderImage, _leftBorderImage, _rightBorderImage})
    if (border) border->SetColor(rim);
  if (_mineItem) _mineItem->SetVisible(!hidden);
  if (!hidden) Owner()->SetAsLastSibling();
}

// Cells count from the grid's upper left corner, where each tile's own corner is anchored.
void MineTileView::Place(Vector2Int cell, Vector3 localPosition) {
  Owner()->SetName("Cell" + std::to_string(cell.X) + "_" + std::to_string(cell.Y));
  if (const auto rect = GetRect())
    rect->SetAnchoredPosition({localPosition.X, localPosition.Y});
  else
    Owner()->SetLocalPosition(localPosition);
}

void MineTileView::OnPointerClick(const PointerEvent&) {
  QueueInput(Bind(this, [this] {
    // The view may have been released by the time the queue runs this, so field and tile are
    // tested here and not when the tap arrives.
    if (const auto field = _mineField.Lock(); field && _tile) field->ProcessClick(Ref<MineTileView>(this));
  }));
}

Vector3 MineItem::CenterWorldPosition() const { return CenterOf(Owner()); }

void MineTool::SetVisible(bool visible) {
  if (_image) _image->SetEnabled(visible);
}

void MineResource::SetVisible(bool visible) {
  if (_image) _image->SetEnabled(visible);
}

void MineContainer::OnStart() {
  if (_skeletonGraphic) PlayAnimations(_skeletonGraphic->State(), true, {_idleAnimationName});
}

void MineContainer::Release() {
  MineItem::Release();
  // Back to idle, so that an opened chest does not keep its open pose when it is used again.
  if (_skeletonGraphic) PlayAnimations(_skeletonGraphic->State(), true, {_idleAnimationName});
}

float MineContainer::TriggerOpening() {
  if (_skeletonGraphic) PlayAnimations(_skeletonGraphic->State(), false, {_openAnimationName});
  // The wait is a stored setting, not read from the animation, and holds even without a skeleton.
  return _openAnimationDuration;
}

}  // namespace Tidewell
