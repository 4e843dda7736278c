/*
 * Runs one countdown per show, which any hide or the disposal cancels.
 */
#include "game/ui/framework/presenters/delayed_hide_element_presenter.h"

#include "game/core/tasks/task_utility.h"

namespace Tidewell {

void DelayedHideElementPresenter::OnConstructed() {
  BaseUiElementPresenter::OnConstructed();
  _compositeDisposable += Model()->OnShow.Subscribe(this, &DelayedHideElementPresenter::HideAfterDelay);
  _compositeDisposable += Model()->OnHide.Subscribe(this, [this] { _countdown.Cancel(); });
}

void DelayedHideElementPresenter::OnDispose() {
  _countdown.Cancel();
  HideTarget();
}

Task<> DelayedHideElementPresenter::HideAfterDelay() {
  // With a delay of 3 s and a second show after 2 s, the first countdown is dropped and the
  // element goes 5 s after the first show.
  _countdown.CancelAndRenew();
  if (_delayTimeSpan <= TimeSpan::zero() || co_await TaskUtility::CancellationDelay(_delayTimeSpan, _countdown.Token()))
    HideTarget();
}

}  // namespace Tidewell
