/*
 * Keeps four indexes, for shape, symbol, pattern and colour, and puts the matching art from the
 * icon config on three images. Each Change method first brings its index into the list's range,
 * stores it, then updates the picture. The shape and the colour meet in TintShape, which both
 * ChangeShape and ChangeColour call, since the colour is drawn on the shape's image. The sprite
 * getters read back from the images, while the index getters give the stored, corrected indexes.
 */
#include "game/social/clans/clan_icon.h"

#include <functional>

#include "base/math/random.h"
#include "engine/canvas/graphics/image.h"
#include "engine/loop/engine.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "game/social/clans/neighborhood_config.h"

namespace Tidewell {
namespace {

// In a list of three, 0 to 2 stay as they are, while -1 and 3 become 0. An empty list gives 0 as
// well, so the result is not yet proof that an element exists; Part checks for that.
template <class T>
int32_t Fit(const std::vector<T>& parts, int32_t index) {
  return index >= 0 && static_cast<size_t>(index) < parts.size() ? index : 0;
}

// Points into the list itself, so the result holds only while the list is neither changed nor
// destroyed. Null means an empty list.
template <class T>
const T* Part(const std::vector<T>& parts, int32_t index) {
  return parts.empty() ? nullptr : &parts[static_cast<size_t>(Fit(parts, index))];
}

void Show(const Ref<Image>& image, const Ref<Sprite>* sprite) {
  if (image && sprite) image->SetOverrideSprite(*sprite);
}

// Used in place of the config's lists when there is no config, so that this case runs the same way
// as an empty list.
const std::vector<Ref<Sprite>> NoSprites;
const std::vector<Color> NoColours;

// The parts that need no cups, by their indexes.
std::vector<int32_t> FreeParts(int32_t count, const std::function<uint32_t(uint32_t)>& cupsFor) {
  std::vector<int32_t> free;
  for (int32_t index = 0; index < count; ++index)
    if (cupsFor(static_cast<uint32_t>(index)) == 0) free.push_back(index);
  return free;
}

// The size is passed as the upper bound, which relies on Range leaving that bound out. With
// nothing to draw from, the answer is index 0.
int32_t Draw(const std::vector<int32_t>& among, Random& random) {
  if (among.empty()) return 0;
  return among[static_cast<size_t>(random.Range(0, static_cast<int>(among.size())))];
}

}  // namespace

// The shape is set unlocked, which clears an earlier lock. It is first tinted with the colour held
// so far; ChangeColour comes last and tints it with the new one.
void ClanIcon::Initialize(ClanLogo logo) {
  ChangeShape(logo.ShapeIndex, false);
  ChangeSymbol(logo.SymbolIndex);
  ChangePattern(logo.PatternIndex);
  ChangeColour(logo.ColourIndex);
}

ClanLogo ClanIcon::GetLogoData() const {
  return {.ShapeIndex = _shapeIndex,
          .PatternIndex = _patternIndex,
          .ColourIndex = _colourIndex,
          .SymbolIndex = _symbolIndex};
}

ClanLogoView ClanIcon::GetLogoView() const { return {Shape(), Symbol(), Pattern(), Colour()}; }

// Only shapes and symbols are limited by cups; patterns and colours are drawn from their whole
// lists. Without a config each part counts as free.
ClanLogo ClanIcon::GetRandomLogo(const Ref<NeighborhoodConfig>& config) const {
  const auto shapes =
      FreeParts(ShapesCount(), [&](uint32_t index) { return config ? config->GetCupsCountForShapes(index) : 0; });
  const auto symbols =
      FreeParts(SymbolsCount(), [&](uint32_t index) { return config ? config->GetCupsCountForIcon(index) : 0; });
  Random& random = Engine::Current().GetRandom();
  ClanLogo logo;
  logo.ShapeIndex = Draw(shapes, random);
  logo.PatternIndex = random.Range(0, PatternsCount());
  logo.ColourIndex = random.Range(0, ColoursCount());
  logo.SymbolIndex = Draw(symbols, random);
  return logo;
}

void ClanIcon::ChangeShape(int32_t index, bool locked) {
  const auto& shapes = _iconConfig ? _iconConfig->Shapes() : NoSprites;
  _shapeIndex = Fit(shapes, index);
  Show(_shapeImage, Part(shapes, _shapeIndex));
  if (!_shapeImage) return;
  // The template's material is read once, before the first SetMaterial; read later, it could be
  // the grey one. A flag marks this, because the material kept may itself be null.
  if (!_shapeMaterialKept) {
    _shapeMaterial = _shapeImage->GetMaterial();
    _shapeMaterialKept = true;
  }
  _shapeImage->SetMaterial(locked && _grayScaleMaterial ? _grayScaleMaterial : _shapeMaterial);
  // Must be set before TintShape, which reads it to choose between colour and grey.
  _shapeLocked = locked;
  TintShape();
}

// The shape carries the colour; a locked one is grey, and its art is white, so the tint itself turns grey.
void ClanIcon::TintShape() const {
  if (!_shapeImage) return;
  const Color colour = Colour();
  if (!_shapeLocked) return _shapeImage->SetColor(colour);
  // The weights add up to 1, so white stays white, while pure red (1, 0, 0) becomes 0.3 in each
  // channel. Alpha is kept.
  const float grey = 0.3f * colour.R + 0.59f * colour.G + 0.11f * colour.B;
  _shapeImage->SetColor({grey, grey, grey, colour.A});
}

void ClanIcon::ChangeSymbol(int32_t index) {
  const auto& symbols = _iconConfig ? _iconConfig->Symbols() : NoSprites;
  _symbolIndex = Fit(symbols, index);
  Show(_symbolImage, Part(symbols, _symbolIndex));
}

void ClanIcon::ChangePattern(int32_t index) {
  const auto& patterns = _iconConfig ? _iconConfig->Patterns() : NoSprites;
  _patternIndex = Fit(patterns, index);
  Show(_patternImage, Part(patterns, _patternIndex));
}

void ClanIcon::ChangeColour(int32_t index) {
  const auto& colours = _iconConfig ? _iconConfig->Colours() : NoColours;
  _colourIndex = Fit(colours, index);
  // TintShape finds the colour through _colourIndex, so the index is stored first.
  if (!colours.empty()) TintShape();
}

Ref<Sprite> ClanIcon::Shape() const { return _shapeImage ? _shapeImage->ShownSprite() : nullptr; }
Ref<Sprite> ClanIcon::Symbol() const { return _symbolImage ? _symbolImage->ShownSprite() : nullptr; }
Ref<Sprite> ClanIcon::Pattern() const { return _patternImage ? _patternImage->ShownSprite() : nullptr; }
// White stands in when there are no colours, as it leaves white art unchanged when used as a tint.
Color ClanIcon::Colour() const {
  const Color* colour = Part(_iconConfig ? _iconConfig->Colours() : NoColours, _colourIndex);
  return colour ? *colour : Color{1, 1, 1, 1};
}

int32_t ClanIcon::ShapesCount() const { return _iconConfig ? static_cast<int32_t>(_iconConfig->Shapes().size()) : 0; }
int32_t ClanIcon::SymbolsCount() const { return _iconConfig ? static_cast<int32_t>(_iconConfig->Symbols().size()) : 0; }
int32_t ClanIcon::PatternsCount() const {
  return _iconConfig ? static_cast<int32_t>(_iconConfig->Patterns().size()) : 0;
}
int32_t ClanIcon::ColoursCount() const { return _iconConfig ? static_cast<int32_t>(_iconConfig->Colours().size()) : 0; }

REGISTER_STORED(ClanIcon);

}  // namespace Tidewell
