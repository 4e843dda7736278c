#pragma once

#include <string>
#include <string_view>

#include "base/stored/asset.h"
#include "base/stored/stored.h"

namespace Tidewell {

// How content names the game's lettering, whose glyphs are drawn when a text first needs them.
class FontAsset final : public Asset {
public:
  // Frees the glyphs drawn so far; texts on the screen keep their pixels.
  void ClearGlyphs();

  // Looks the characters up ahead of use, and answers those that no font file has.
  std::u32string AddCharacters(std::u32string_view characters);

  STORED(FontAsset, Asset);
};

}  // namespace Tidewell
