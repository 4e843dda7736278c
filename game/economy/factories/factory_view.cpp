/*
 * Switches between an idle and a producing object; a static view is left as it is.
 */
#include "game/economy/factories/factory_view.h"

#include "engine/scene/scene_object.h"

namespace Tidewell {

void FactoryView::ShowProducing(bool isProducing) const {
  if (_staticView) return;
  if (_idle) _idle->SetActive(!isProducing);
  _producing->SetActive(isProducing);
}

REGISTER_STORED(FactoryView);

}  // namespace Tidewell
