/*
 * Writes a grouped progress and capacity into two labels, and colours the progress by whether it
 * has reached the capacity.
 */
#include "game/ui/popups/alerts/progress_text_with_alert.h"

#include "game/services/localization/localization_utility.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

void ProgressTextWithAlert::SetProgressText(int progress, int capacity) const {
  _progressLabel->SetText(LocalizationUtility::ToGroupedString(progress));
  _capacityLabel->SetText("/" + LocalizationUtility::ToGroupedString(capacity));
  // Full counts as alert: 49 of 50 keeps the default colour, 50 of 50 takes the alert one.
  _progressLabel->SetColor(progress < capacity ? _defaultColor : _alertColor);
}

void ProgressTextWithAlert::SetEmptyText() const {
  _progressLabel->SetText("");
  _capacityLabel->SetText("");
}

REGISTER_STORED(ProgressTextWithAlert);

}  // namespace Tidewell
