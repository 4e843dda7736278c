#include "game/ui/popups/alerts/progress_text_with_alert.h"

#include "base/text/format.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

void ProgressTextWithAlert::SetProgressText(int progress, int capacity) const {
  _progressLabel->SetText(std::to_string(progress));
  _capacityLabel->SetText(Format("/{0}", capacity));
  _progressLabel->SetColor(progress < capacity ? _defaultColor : _alertColor);
}

void ProgressTextWithAlert::SetEmptyText() const {
  _progressLabel->SetText("");
  _capacityLabel->SetText("");
}

REGISTER_STORED(ProgressTextWithAlert);

}  // namespace Tidewell
