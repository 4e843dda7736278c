#pragma once

#include "base/object/ref.h"

namespace Tidewell {

class Image;
class Sprite;

// Shows the picture on the image, or hides the image when there is none.
void ShowIcon(Image& image, const Ref<Sprite>& sprite);

}  // namespace Tidewell
