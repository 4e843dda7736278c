/*
 * Adds a countdown to a presenter, started by the model's OnShow and stopped by its OnHide;
 * disposal stops it and hides the element too.
 */
#pragma once

#include "base/async/task.h"
#include "base/time/time_span.h"
#include "game/ui/framework/presenters/base_ui_element_presenter.h"

namespace Tidewell {

// Hides its element a fixed real time after each show.
class DelayedHideElementPresenter : public BaseUiElementPresenter<IUiElementModel> {
public:
  DelayedHideElementPresenter(Ref<IUiElementModel> model, TimeSpan delay, AssetReference overrideViewReference = {})
      : BaseUiElementPresenter(std::move(model), std::move(overrideViewReference)), _delayTimeSpan(delay) {}

protected:
  void OnConstructed() override;
  void OnDispose() override;

private:
  Task<> HideAfterDelay();

  // Zero or less hides the element as soon as OnShow is heard.
  TimeSpan _delayTimeSpan;
  CancellationSource _countdown;
};

}  // namespace Tidewell
