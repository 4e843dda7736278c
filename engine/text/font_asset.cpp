/*
 * Passes a font asset's requests on to the shared Fonts, so that all assets act on the same glyphs
 * and faces.
 */
#include "engine/text/font_asset.h"

#include "engine/text/fonts.h"

namespace Tidewell {

REGISTER_STORED(FontAsset);

void FontAsset::ClearGlyphs() { Fonts::Shared().ForgetGlyphs(); }

std::u32string FontAsset::AddCharacters(std::u32string_view characters) {
  std::u32string missing;
  for (const char32_t character : characters)
    if (!Fonts::Shared().CanShow(character)) missing += character;
  return missing;
}

}  // namespace Tidewell
