#include "game/ui/widgets/badges/count_badge.h"

#include "engine/scene/scene_object.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

void CountBadge::Show(int count) const {
  // A template may leave out either part.
  if (_marker) _marker->SetActive(count > 0);
  if (_count) _count->SetText(LocalizationUtility::ToGroupedString(count));
}

}  // namespace Tidewell
