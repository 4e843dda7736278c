#pragma once

#include <optional>

#include "base/async/cancellation.h"
#include "game/location_items/views/clickable_view.h"

namespace Tidewell {

class Animator;

// A funicular's cabin, which an animator sends out and brings back.
class FunicularStationView final : public ClickableView {
public:
  // Sends the cabin out for that long and brings it back. False when the trip was cut short.
  Task<bool> Trigger(float seconds);

protected:
  void OnInitialize() override;
  void OnRelease() override;

private:
  Ref<Animator> _animator;
  std::string _defaultState;
  std::string _inState;
  std::string _outState;
  std::optional<CancellationSource> _cancellationTokenSource;

  STORED(FunicularStationView, ClickableView, _animator, _defaultState, _inState, _outState);
};

}  // namespace Tidewell
