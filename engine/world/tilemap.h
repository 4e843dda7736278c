#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/stored/asset.h"
#include "engine/render/renderer.h"

namespace Tidewell {

class Sprite;

// What a cell can be painted with. One without a sprite only marks the cell.
class Tile final : public Asset {
public:
  const Ref<Sprite>& GetSprite() const { return _sprite; }
  Color GetColor() const { return _color; }

private:
  Ref<Sprite> _sprite;
  Color _color;

  STORED(Tile, Object, _sprite, _color);
};

// Tiles on the cells of the nearest Grid on or above its object. A template paints it as rows of characters, the
// highest Y first, with the last row's first character on the origin; a dot or a space is an empty cell.
class Tilemap final : public Component {
public:
  Ref<Tile> GetTile(Vector2Int cell) const;
  void SetTile(Vector2Int cell, Ref<Tile> tile);  // Null erases.

  // Row by row, from the lowest Y and X.
  std::vector<Vector2Int> PaintedCells() const;

  Color GetColor() const { return _color; }
  void SetColor(Color color) { _color = color; }

protected:
  void OnValidate() override { Tiles(); }

private:
  friend class TilemapRenderer;

  using RowAndColumn = std::pair<int, int>;

  std::map<RowAndColumn, Ref<Tile>>& Tiles() const;

  std::map<std::string, Ref<Tile>> _palette;
  std::vector<std::string> _rows;
  bool _skipsOtherMarks = false;  // For several layers that paint the same rows.
  Vector2Int _origin;
  Color _color;
  mutable std::optional<std::map<RowAndColumn, Ref<Tile>>> _tiles;  // The rows, and what was painted since.
  int _version = 1;

  STORED(Tilemap, Component, _palette, _rows, _skipsOtherMarks, _origin, _color);
};

// Draws the tilemap of its object from the top of the screen down, each sprite with its pivot on its cell's centre.
class TilemapRenderer final : public Renderer {
public:
  Rect LocalBounds() const override;
  void Draw(Painter& painter) const override;

private:
  struct PlacedTile {
    Ref<Tile> Shown;
    Rect Place;
  };

  // Null when there is nothing to draw.
  Ref<Tilemap> Refresh() const;

  mutable std::vector<PlacedTile> _placed;
  mutable Rect _bounds;
  mutable int _placedVersion = 0;
  mutable Vector2 _placedStep;

  STORED(TilemapRenderer, Renderer);
};

}  // namespace Tidewell
