#pragma once

#include <memory>

#include "engine/render/renderer.h"
#include "engine/text/text_style.h"

namespace Tidewell {

class TextLayout;

// A text on the map, in a box around the owner's position. Its lengths are pixels of art: 100 to a unit of the world.
class WorldText final : public Renderer {
public:
  const std::string& Text() const { return _text; }
  void SetText(std::string text) { _text = std::move(text); }
  Color GetColor() const { return _color; }
  void SetColor(Color color) { _color = color; }
  float FontSize() const { return _fontSize; }  // As asked for, before any shrinking to fit.
  void SetFontSize(float size) { _fontSize = size; }
  void SetRichText(bool readsTags) { _richText = readsTags; }

  Rect LocalBounds() const override;
  void Draw(Painter& painter) const override;
  // The text laid out in its box, shrunk to fit as far as the smallest size allows.
  const TextLayout& GetLayout() const;

private:
  std::string _text;
  Vector2 _size{400, 100};
  float _fontSize = 24;
  float _minFontSize = 0;
  Color _color;
  TextAlignment _alignment = TextAlignment::Center;
  bool _richText = true;
  float _outlineWidth = 0;
  Color _outlineColor = Color::Black();
  mutable std::shared_ptr<const TextLayout> _layout;

  STORED(WorldText, Renderer, _text, _size, _fontSize, _minFontSize, _color, _alignment, _richText, _outlineWidth,
         _outlineColor);
};

}  // namespace Tidewell
