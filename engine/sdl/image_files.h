#pragma once

#include <string>

#include "engine/render/bitmap.h"

namespace Tidewell {

// At the size that its root element states.
Bitmap RasteriseSvg(const std::string& text);

// For an opaque bitmap.
std::string EncodePng(const Bitmap& bitmap);

}  // namespace Tidewell
