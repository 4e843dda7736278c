#include "game/core/scene/colors.h"

#include "base/text/format.h"
#include "engine/render/renderer.h"

namespace Tidewell {

std::string ToHex(Color color, std::string_view prefix) {
  const auto byte = [](float channel) { return RoundToInt(Clamp01(channel) * 255); };
  return Format("{}{:02X}{:02X}{:02X}", prefix, byte(color.R), byte(color.G), byte(color.B));
}

void RendererUtility::SetOverlayColor(const std::vector<Ref<Renderer>>& renderers, Color overlayColor) {
  for (const auto& renderer : renderers) {
    renderer->SetFillColor(overlayColor.WithAlpha(1));
    renderer->SetFillPhase(overlayColor.A);
  }
}

}  // namespace Tidewell
