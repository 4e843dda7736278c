#pragma once

#include "game/location_items/views/base_view.h"

namespace Tidewell {

// A view that reports the taps on it, while it can be seen in full and nothing is being dragged.
class ClickableView : public BaseView {
public:
  Event<>& ClickEvent() final { return _clickEvent; }

protected:
  virtual void RaiseClick() { _clickEvent.Invoke(); }

  // An override calls this too.
  void OnEnable() override;

private:
  bool AcceptsClick(bool allowOutsideScreen) const;

  Event<> _clickEvent;

  STORED(ClickableView, BaseView);
};

}  // namespace Tidewell
