/*
 * Looks the key up anew at each enabling, and does nothing without a text to fill.
 */
#include "game/ui/widgets/texts/world_text_label.h"

#include "engine/world/world_text.h"
#include "game/services/localization/localization_utility.h"

namespace Tidewell {

REGISTER_STORED(WorldTextLabel);

void WorldTextLabel::OnEnable() {
  if (_text) _text->SetText(LocalizationUtility::Localize(_key));
}

}  // namespace Tidewell
