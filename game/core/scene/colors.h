#pragma once

#include <string>
#include <vector>

#include "base/math/color.h"
#include "base/object/ref.h"

namespace Tidewell {

class Renderer;

namespace ColorUtilities {

inline constexpr Color White{1, 1, 1, 1};
inline constexpr Color Invisible{1, 1, 1, 0};

}  // namespace ColorUtilities

// "#FF8000"; the alpha is left out.
std::string ToHex(Color color, std::string_view prefix = "#");

namespace RendererUtility {

// The colour's alpha is the strength of the fill, so 0 shows the art as it is.
void SetOverlayColor(const std::vector<Ref<Renderer>>& renderers, Color overlayColor);

}  // namespace RendererUtility
}  // namespace Tidewell
