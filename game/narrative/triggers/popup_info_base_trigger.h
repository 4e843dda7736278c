#pragma once

#include "base/events/subscription.h"
#include "game/narrative/nodes/base_trigger.h"

namespace Tidewell {

class IUiElementModel;

// The base of triggers that judge the model of an element that shows, or hides, or both.
class PopupInfoBaseTrigger : public BaseTrigger {
protected:
  PopupInfoBaseTrigger(bool checkOpenEvent, bool checkClosedEvent)
      : CheckOpenEvent(checkOpenEvent), CheckClosedEvent(checkClosedEvent) {}

  // Raises when the model is one it waits for.
  virtual void CheckAndRise(const Ref<IUiElementModel>& model) = 0;

  const bool CheckOpenEvent;
  const bool CheckClosedEvent;

private:
  void OnInitialize() override;
  void OnRelease() override;

  Subscription _openDisposable;
  Subscription _closedDisposable;

  STORED(PopupInfoBaseTrigger, BaseTrigger);
};

}  // namespace Tidewell
