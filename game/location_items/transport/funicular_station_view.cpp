/*
 * Plays one trip of the cabin through animator triggers, with a cancellation source that lives
 * from initialization to release and ends a trip in progress.
 */
#include "game/location_items/transport/funicular_station_view.h"

#include "engine/animation/animator.h"
#include "engine/loop/waits.h"

namespace Tidewell {

REGISTER_STORED(FunicularStationView);

void FunicularStationView::OnInitialize() {
  ClickableView::OnInitialize();
  _cancellationTokenSource.emplace();
  if (_animator) _animator->SetTrigger(_defaultState);
}

void FunicularStationView::OnRelease() {
  ClickableView::OnRelease();
  // The field is emptied before the cancel, so a Trigger called from then on returns false at
  // once.
  if (_cancellationTokenSource) std::exchange(_cancellationTokenSource, std::nullopt)->Cancel();
}

Task<bool> FunicularStationView::Trigger(float seconds) {
  if (!_cancellationTokenSource) co_return false;
  if (_animator) _animator->SetTrigger(_outState);
  const CancellationToken token = _cancellationTokenSource->Token();
  try {
    co_await Delay(FromSeconds(seconds), token);
  } catch (...) {
    // On cancellation the animator is left alone, since the view is being released.
    co_return false;
  }
  if (_animator) _animator->SetTrigger(_inState);
  co_return true;
}

}  // namespace Tidewell
