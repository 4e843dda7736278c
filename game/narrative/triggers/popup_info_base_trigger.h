#pragma once

#include "base/events/subscription.h"
#include "game/narrative/nodes/base_trigger.h"
#include "game/ui/ui_messages.h"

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

// Raises when an element whose model is a TModel shows or hides, as `TMessage` says (`Message::Ui::Element::Shown`
// or `Hid`).
template <class TMessage, class TModel>
class ElementModelTrigger : public BaseTrigger {
  void OnInitialize() override {
    _disposable = TMessage::Subscribe(
        this,
        [this](const TMessage& message) {
          if (As<TModel>(message.ElementModel)) Raise();
        },
        Priority());
  }
  void OnRelease() override { _disposable.Reset(); }

  Subscription _disposable;
};

template <class TModel>
using ElementShownTrigger = ElementModelTrigger<Message::Ui::Element::Shown, TModel>;
template <class TModel>
using ElementHidTrigger = ElementModelTrigger<Message::Ui::Element::Hid, TModel>;

}  // namespace Tidewell
