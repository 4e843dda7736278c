#pragma once

#include "base/math/color.h"
#include "engine/scene/component.h"
#include "game/social/clans/clan_codes.h"

namespace Tidewell {

class ClanIconConfig;
class Image;
class Material;
class NeighborhoodConfig;
class Sprite;

// The pictures of an emblem: the shape, the symbol, the pattern and the colour.
struct ClanLogoView {
  Ref<Sprite> Shape;
  Ref<Sprite> Symbol;
  Ref<Sprite> Pattern;
  Color Colour;
};

// Draws a clan's emblem: the shape in the clan's colour (the starter art is drawn white to be tinted), the pattern over
// it and the symbol on top. An index that another player's client wrote outside its list is taken as 0; a list that
// is empty leaves the template's picture.
class ClanIcon final : public Component {
public:
  void Initialize(ClanLogo logo);
  void SetLogo(ClanLogo logo) { Initialize(logo); }
  void SetLogo(uint32_t code) { Initialize(ClanLogo::Decode(code)); }
  ClanLogo GetLogoData() const;
  ClanLogoView GetLogoView() const;
  // A random emblem of the parts that need no cups; the icon itself stays as it is.
  ClanLogo GetRandomLogo(const Ref<NeighborhoodConfig>& config) const;

  // A locked shape is drawn grey.
  void ChangeShape(int32_t index, bool locked);
  void ChangeSymbol(int32_t index);
  void ChangePattern(int32_t index);
  void ChangeColour(int32_t index);
  void SetColour(int32_t index) { ChangeColour(index); }

  int32_t ShapeIndexNum() const { return _shapeIndex; }
  int32_t SymbolIndexNum() const { return _symbolIndex; }
  int32_t PatternIndexNum() const { return _patternIndex; }
  Ref<Sprite> Shape() const;
  Ref<Sprite> Symbol() const;
  Ref<Sprite> Pattern() const;
  Color Colour() const;
  int32_t ShapesCount() const;
  int32_t SymbolsCount() const;
  int32_t PatternsCount() const;
  int32_t ColoursCount() const;

private:
  void TintShape() const;

  Ref<Image> _shapeImage;
  Ref<Image> _patternImage;
  Ref<Image> _symbolImage;
  Ref<ClanIconConfig> _iconConfig;
  Ref<Material> _grayScaleMaterial;

  int32_t _shapeIndex = 0;
  int32_t _symbolIndex = 0;
  int32_t _patternIndex = 0;
  int32_t _colourIndex = 0;
  bool _shapeLocked = false;
  bool _shapeMaterialKept = false;
  Ref<Material> _shapeMaterial;  // The template's, for an unlocked shape.

  STORED(ClanIcon, Component, _shapeImage, _patternImage, _symbolImage, _iconConfig, _grayScaleMaterial);
};

}  // namespace Tidewell
