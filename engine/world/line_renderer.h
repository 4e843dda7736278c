#pragma once

#include "engine/render/renderer.h"

namespace Tidewell {

// A line of one width and colour through some points.
class LineRenderer final : public Renderer {
public:
  const std::vector<Vector3>& Positions() const { return _positions; }
  void SetPositions(std::vector<Vector3> positions) { _positions = std::move(positions); }
  void SetUseWorldSpace(bool isInWorldSpace) { _useWorldSpace = isInWorldSpace; }
  void SetLoop(bool isClosed) { _loop = isClosed; }
  float Width() const { return _width; }  // In units of the world, whatever the owner's scale.
  void SetWidth(float width) { _width = width; }
  Color GetColor() const { return _color; }
  void SetColor(Color color) { _color = color; }

  Rect LocalBounds() const override;
  void Draw(Painter& painter) const override;

private:
  Vector2 InWorld(Vector3 position) const;

  std::vector<Vector3> _positions;
  bool _useWorldSpace = false;
  bool _loop = false;
  float _width = 0.05f;
  Color _color;

  STORED(LineRenderer, Renderer, _positions, _useWorldSpace, _loop, _width, _color);
};

}  // namespace Tidewell
