/*
 * Switches the image's whole object by whether a sprite is given; null also clears the override.
 */
#include "game/ui/widgets/images/shown_icon.h"

#include "engine/canvas/graphics/image.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {

void ShowIcon(Image& image, const Ref<Sprite>& sprite) {
  image.Owner()->SetActive(sprite != nullptr);
  image.SetOverrideSprite(sprite);
}

}  // namespace Tidewell
