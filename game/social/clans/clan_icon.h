#pragma once

#include "engine/scene/component.h"
#include "game/social/clans/clan_codes.h"

namespace Tidewell {

class ClanIconConfig;
class Image;

// Draws a clan's emblem: the shape in the clan's colour, the pattern over it and the symbol on top. An index that
// another player's client wrote outside its list is taken as 0; a list that is empty leaves the template's picture.
class ClanIcon final : public Component {
public:
  void SetLogo(ClanLogo logo);
  void SetLogo(uint32_t code) { SetLogo(ClanLogo::Decode(code)); }

private:
  Ref<Image> _shapeImage;
  Ref<Image> _patternImage;
  Ref<Image> _symbolImage;
  Ref<ClanIconConfig> _iconConfig;

  STORED(ClanIcon, Component, _shapeImage, _patternImage, _symbolImage, _iconConfig);
};

}  // namespace Tidewell
