#pragma once

#include "game/location/input/pointer/click_targets.h"
#include "game/location_items/views/base_view.h"

namespace Tidewell {

// A view that reports the taps on it, while it can be seen in full and nothing is being dragged.
class ClickableView : public BaseView, public IMapClickHandler {
public:
  Event<>& ClickEvent() final { return _clickEvent; }
  void OnMapClick(bool allowOutsideScreen) final;

protected:
  virtual void RaiseClick() { _clickEvent.Invoke(); }

private:
  bool AcceptsClick(bool allowOutsideScreen) const;

  Event<> _clickEvent;

  STORED(ClickableView, BaseView);
};

}  // namespace Tidewell
