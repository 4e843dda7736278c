/*
 * Registers a loader that turns .svg files into sprites. Loading reads size, pivot, border and
 * scale from the root tag, throws a FormatError where they do not fit together, and keeps the
 * text. Rasterise later writes the wanted pixel size into a copy of that text, so each size is
 * drawn from the vector art and not scaled from another bitmap.
 */
#include <algorithm>

#include "base/diagnostics/errors.h"
#include "base/text/format.h"
#include "base/text/text.h"
#include "base/xml/xml.h"
#include "engine/assets/assets.h"
#include "engine/render/sprite.h"
#include "engine/sdl/image_files.h"

namespace Tidewell {
namespace {

// Nothing when the attribute is missing; anything but `count` numbers is an error.
std::optional<std::vector<float>> SvgNumbers(const XmlElement& root, std::string_view name, size_t count) {
  const auto text = root.Attribute(name);
  if (!text) return std::nullopt;
  std::vector<float> numbers;
  // Commas and the unit px are dropped, so "10, 20px" gives 10 and 20. The comma and the blank
  // after it leave an empty piece, which is skipped.
  for (const std::string& piece : Split(ReplaceAll(ReplaceAll(*text, ",", " "), "px", ""), " ")) {
    if (piece.empty()) continue;
    const auto number = ParseDouble(piece);
    if (!number) throw FormatError(Format("\"{}\" in {} is no number", piece, name));
    numbers.push_back(static_cast<float>(*number));
  }
  if (numbers.size() != count) throw FormatError(Format("{} must hold {} number(s)", name, count));
  return numbers;
}

class SvgSprite final : public Sprite {
public:
  SvgSprite(std::string text, const XmlElement& root)
      : Sprite(ShapeOf(root)), _text(std::move(text)), _hasViewBox(root.Attribute("viewBox").has_value()) {}

private:
  static Vector2 SizeOf(const XmlElement& root) {
    const auto width = SvgNumbers(root, "width", 1);
    const auto height = SvgNumbers(root, "height", 1);
    // One of the two alone is not enough; then the viewBox decides, and "0 0 64 32" makes 64 by
    // 32. Without that too, the size is zero and ShapeOf throws.
    if (width && height) return {width->at(0), height->at(0)};
    const auto viewBox = SvgNumbers(root, "viewBox", 4);
    return viewBox ? Vector2{viewBox->at(2), viewBox->at(3)} : Vector2{};
  }

  static Shape ShapeOf(const XmlElement& root) {
    Shape shape{.Size = SizeOf(root)};
    if (root.Name() != "svg" || shape.Size.X <= 0 || shape.Size.Y <= 0)
      throw FormatError("the root must be an svg with a width and a height, or a viewBox");
    if (const auto pivot = SvgNumbers(root, "data-pivot", 2)) shape.Pivot = {pivot->at(0), pivot->at(1)};
    if (const auto unit = SvgNumbers(root, "data-ppu", 1)) shape.PixelsPerUnit = unit->at(0);
    if (const auto edges = SvgNumbers(root, "data-border", 4))
      shape.Border = {edges->at(0), edges->at(1), edges->at(2), edges->at(3)};
    if (shape.PixelsPerUnit <= 0) throw FormatError("data-ppu must be above 0");
    const auto [left, top, right, bottom] = shape.Border;
    if (std::min({left, top, right, bottom}) < 0 || left + right > shape.Size.X || top + bottom > shape.Size.Y)
      throw FormatError("data-border does not fit the size");
    return shape;
  }

  // The rasteriser scales only evenly, and believes the last attribute of a name: the size goes at the root tag's end.
  Bitmap Rasterise(Vector2Int size) const override {
    std::string sizing = Format(R"( width="{}" height="{}" preserveAspectRatio="none")", size.X, size.Y);
    // Without a viewBox the shapes would keep their size: a 64x32 file drawn at 128x64 would fill
    // a quarter of the bitmap. The box "0 0 64 32" makes them stretch with it.
    if (!_hasViewBox) sizing += Format(R"( viewBox="0 0 {} {}")", Size().X, Size().Y);
    const size_t tagEnd = _text.find('>', _text.find("<svg"));
    // A root closed by "/>" holds no shapes, and attributes put before its ">" would land behind
    // the slash.
    if (_text.at(tagEnd - 1) == '/') return Bitmap(size);
    return RasteriseSvg(std::string(_text).insert(tagEnd, sizing));
  }

  std::string _text;
  bool _hasViewBox;
};

[[maybe_unused]] const bool IsSvgRegistered = Assets::RegisterExtension(".svg", [](const AssetFile& file) {
  return Ref<Object>(New<SvgSprite>(file.Bytes, XmlElement::Parse(file.Bytes)));
});

}  // namespace
}  // namespace Tidewell
