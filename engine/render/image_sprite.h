#pragma once

#include <string_view>

#include "base/object/object.h"

namespace Tidewell {

class Sprite;

// A sprite made at run time from a picture's bytes (a PNG of at most 1024 pixels a side), such as a player's picture
// from a server. Bytes that cannot be read are an Error.
Ref<Sprite> SpriteFromImage(std::string_view bytes);

// The engine's plain white picture, shared.
Ref<Sprite> WhiteSprite();

}  // namespace Tidewell
