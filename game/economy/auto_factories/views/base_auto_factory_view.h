#pragma once

#include "base/time/date_time.h"
#include "game/location_items/views/clickable_view.h"

namespace Tidewell {

class Contract;

// The view of an item that produces by itself. Its state only says what has happened; each kind of view shows the
// moments that it has pictures for.
class BaseAutoFactoryView : public ClickableView {
public:
  virtual void SetupReadyContracts(int /*readyContractsCount*/) {}
  virtual void SetupTimeToReady(const Contract&, TimeSpan /*duration*/, DateTime /*endTime*/) {}
  virtual void TriggerProduction() {}
  virtual void TriggerReady() {}
  virtual void TriggerEmpty() {}

  // `onComplete` is called when the reward is to be given, which may be after an animation.
  virtual void TriggerCollected(Action onComplete);
  virtual void TriggerCollected(Action onComplete, Action onAnimationComplete);

  STORED(BaseAutoFactoryView, ClickableView);
};

}  // namespace Tidewell
