/*
 * Overrides the image's sprite while the component is enabled and lifts the override when it is
 * disabled. The object's id goes into the pick, which is what keeps it the same.
 */
#include "game/ui/widgets/images/random_image_sprite.h"

#include "engine/canvas/graphics/image.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "game/core/collections/random_picks.h"

namespace Tidewell {

REGISTER_STORED(RandomImageSprite);

void RandomImageSprite::OnValidate() { _image = Owner()->GetComponent<Image>(); }

void RandomImageSprite::OnEnable() {
  _image->SetOverrideSprite(GetRandomItem(_sprites, static_cast<int>(Owner()->Id())));
}

void RandomImageSprite::OnDisable() { _image->SetOverrideSprite(nullptr); }

}  // namespace Tidewell
