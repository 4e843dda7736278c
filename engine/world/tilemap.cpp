/*
 * Reads painted rows of characters into a map of tiles and draws them on a grid. Tiles fills the
 * map at first need, and from then on SetTile edits it without touching the rows. Each edit raises
 * a version, which Refresh compares, along with the grid's step, to decide whether its sorted list
 * of placed sprites must be rebuilt. LocalBounds and Draw both go through Refresh, so neither
 * depends on the other having run.
 */
#include "engine/world/tilemap.h"

#include <algorithm>

#include "base/text/format.h"
#include "engine/render/painter.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "engine/world/grid.h"

namespace Tidewell {

REGISTER_STORED(Tile);
REGISTER_STORED(Tilemap);
REGISTER_STORED(TilemapRenderer);

Ref<Tile> Tilemap::GetTile(Vector2Int cell) const {
  const auto found = Tiles().find({cell.Y, cell.X});
  return found == Tiles().end() ? nullptr : found->second;
}

void Tilemap::SetTile(Vector2Int cell, Ref<Tile> tile) {
  ++_version;
  if (tile)
    Tiles()[{cell.Y, cell.X}] = std::move(tile);
  else
    Tiles().erase({cell.Y, cell.X});
}

std::vector<Vector2Int> Tilemap::PaintedCells() const {
  std::vector<Vector2Int> cells;
  // The keys hold Y before X, so the map's own order is already row by row.
  for (const auto& [at, tile] : Tiles()) cells.push_back({at.second, at.first});
  return cells;
}

std::map<Tilemap::RowAndColumn, Ref<Tile>>& Tilemap::Tiles() const {
  if (_tiles) return *_tiles;
  auto& tiles = _tiles.emplace();
  int y = _origin.Y;
  // Goes from the last row upwards: with the origin at (0, 0), rows "ab" and "c." put c on (0, 0),
  // a on (0, 1) and b on (1, 1).
  for (auto row = _rows.rbegin(); row != _rows.rend(); ++row, ++y) {
    for (int column = 0; column < std::ssize(*row); ++column) {
      const std::string mark = row->substr(column, 1);
      if (mark == "." || mark == " ") continue;
      const auto found = _palette.find(mark);
      if (found == _palette.end() && _skipsOtherMarks) continue;
      // A mark that the palette lists without a tile is an error even when other marks are
      // skipped.
      if (found == _palette.end() || !found->second)
        throw ContentError(Format("The palette has no tile \"{}\".", mark));
      // Cells arrive in rising key order, so each one belongs at the end and the hint spares a
      // search.
      tiles.emplace_hint(tiles.end(), RowAndColumn{y, _origin.X + column}, found->second);
    }
  }
  return tiles;
}

Rect TilemapRenderer::LocalBounds() const { return Refresh() ? _bounds : Rect{}; }

void TilemapRenderer::Draw(Painter& painter) const {
  const Ref<Tilemap> tilemap = Refresh();
  if (!tilemap) return;
  const Affine& pose = Owner()->LocalToWorld();
  // Brings the view into the owner's space once, so each tile is culled without transforming its
  // place.
  const Rect view = pose.Inverse().ApplyToRect(painter.VisibleWorldRect());
  for (const auto& [tile, place] : _placed)
    if (view.Overlaps(place))
      painter.Draw(*tile->GetSprite(), pose, place, PaintWith(tile->GetColor() * tilemap->GetColor()));
}

Ref<Tilemap> TilemapRenderer::Refresh() const {
  const auto tilemap = Owner()->GetComponent<Tilemap>();
  const auto grid = Owner()->GetComponentInParent<Grid>(Inactive::Include);
  if (!tilemap || !grid) return nullptr;
  // One probe shows a change of layout or of cell size: with cells of (1, 1) it is (2, 1) in a
  // rectangular grid and (0.5, 1.5) in an isometric one.
  const Vector2 step = grid->CellToLocal({2, 1});
  // Versions start at 1 and _placedVersion at 0, so the first call builds the list.
  if (_placedVersion == tilemap->_version && _placedStep == step) return tilemap;

  _placedVersion = tilemap->_version;
  _placedStep = step;
  auto cells = tilemap->PaintedCells();
  // The highest centre comes first and ties go by X, so lower tiles are painted over those behind
  // them.
  std::ranges::sort(cells, {}, [&](Vector2Int cell) { return std::pair(-grid->GetCellCenterLocal(cell).Y, cell.X); });
  _placed.clear();
  _bounds = {};
  for (const Vector2Int cell : cells) {
    // Never null, since SetTile erases on null and Tiles refuses a mark without a tile.
    const Ref<Tile> tile = tilemap->GetTile(cell);
    if (!tile->GetSprite()) continue;
    const Rect& art = tile->GetSprite()->Bounds();
    const Vector2 corner = grid->GetCellCenterLocal(cell) + art.Min();
    const Rect place{corner.X, corner.Y, art.Width, art.Height};
    // The first place replaces the empty rectangle, which is no part of the map.
    _bounds = _placed.empty() ? place : _bounds.Union(place);
    _placed.push_back({tile, place});
  }
  return tilemap;
}

}  // namespace Tidewell
