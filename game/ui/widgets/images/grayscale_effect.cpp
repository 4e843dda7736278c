#include "game/ui/widgets/images/grayscale_effect.h"

#include "engine/canvas/graphics/image.h"
#include "engine/scene/scene_object.h"
#include "game/core/log/log.h"

namespace Tidewell {

REGISTER_STORED(GrayscaleEffect);

void GrayscaleEffect::Show() const { _image->SetGrey(true); }

void GrayscaleEffect::Hide() const { _image->SetGrey(false); }

void GrayscaleEffect::OnValidate() {
  if (!_image) _image = Owner()->GetComponent<Image>();
  if (!_image) Log::Error("no Image component");
}

}  // namespace Tidewell
