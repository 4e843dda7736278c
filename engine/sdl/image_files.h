#pragma once

#include <string>
#include <string_view>

#include "engine/render/bitmap.h"

namespace Tidewell {

// At the size that its root element states.
Bitmap RasteriseSvg(const std::string& text);

// A PNG from its bytes, at most `maxSide` pixels a side. Anything else is an Error.
Bitmap DecodePng(std::string_view bytes, int maxSide);

// For an opaque bitmap.
std::string EncodePng(const Bitmap& bitmap);

}  // namespace Tidewell
