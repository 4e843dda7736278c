#include "game/social/clans/clan_icon.h"

#include "engine/canvas/graphics/image.h"
#include "engine/render/sprite.h"
#include "game/social/clans/neighborhood_config.h"

namespace Tidewell {
namespace {

template <class T>
const T* Part(const std::vector<T>& parts, int32_t index) {
  if (parts.empty()) return nullptr;
  const bool fits = index >= 0 && static_cast<size_t>(index) < parts.size();
  return &parts[fits ? static_cast<size_t>(index) : 0];
}

void Show(const Ref<Image>& image, const Ref<Sprite>* sprite) {
  if (image && sprite) image->SetOverrideSprite(*sprite);
}

}  // namespace

void ClanIcon::SetLogo(ClanLogo logo) {
  if (!_iconConfig) return;
  Show(_shapeImage, Part(_iconConfig->Shapes(), logo.ShapeIndex));
  Show(_patternImage, Part(_iconConfig->Patterns(), logo.PatternIndex));
  Show(_symbolImage, Part(_iconConfig->Symbols(), logo.SymbolIndex));
  if (const Color* colour = Part(_iconConfig->Colours(), logo.ColourIndex); colour && _shapeImage)
    _shapeImage->SetColor(*colour);
}

REGISTER_STORED(ClanIcon);

}  // namespace Tidewell
