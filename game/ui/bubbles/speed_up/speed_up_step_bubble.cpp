/*
 * Redraws the progress and the cost on each frame from the model's functions, starting with one
 * draw on creation so that the first values need no frame event.
 */
#include "game/ui/bubbles/speed_up/speed_up_step_bubble.h"

#include "base/text/format.h"
#include "game/services/localization/localization_utility.h"

namespace Tidewell {

REGISTER_STORED(SpeedUpStepBubble);

Task<> SpeedUpStepBubble::OnCreateElement() {
  Refresh();
  EngineEvents() += Loop::On(Stage::Frame).Subscribe(this, &SpeedUpStepBubble::Refresh);
  ShowPayment(true).Forget();
  return SpeedUpBubble::OnCreateElement();
}

void SpeedUpStepBubble::Refresh() {
  const auto model = Cast<SpeedUpBubbleModel>(Model());
  const int64_t points = model->PointsToFinish();
  const int64_t total = model->TotalPoints();
  // With 30 points of 120 the text shows both numbers and the bar stands at 0.25. The casts keep
  // the division from being cut to a whole number.
  ShowProgress(LocalizationUtility::ToGroupedFraction(points, total),
               static_cast<double>(points) / static_cast<double>(total));
  if (model->SpeedUpCost) ShowCost(model->SpeedUpCost());
}

}  // namespace Tidewell
