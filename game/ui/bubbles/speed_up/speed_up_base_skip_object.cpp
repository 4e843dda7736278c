/*
 * Looks up the ConfirmButton on the component's own object when it is validated, and logs an error
 * if the object has none.
 */
#include "game/ui/bubbles/speed_up/speed_up_base_skip_object.h"

#include "engine/scene/scene_object.h"
#include "game/core/log/log.h"
#include "game/ui/popups/confirmations/confirm_button.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

REGISTER_STORED(SpeedUpBaseSkipObject);

void SpeedUpBaseSkipObject::OnValidate() {
  Button = Owner()->GetComponent<ConfirmButton>();
  if (!Button) Log::Error("no ConfirmButton component");
}

}  // namespace Tidewell
