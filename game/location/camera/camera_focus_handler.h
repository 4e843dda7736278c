#pragma once

#include "base/async/task.h"
#include "base/math/rect.h"
#include "game/ui/targets/base_ui_handler.h"

namespace Tidewell {

// Marks the part of a bubble that the camera brings on screen when the bubble opens.
class CameraFocusTarget final : public BaseUiTarget {
public:
  Rect WorldRect() const;

  STORED(CameraFocusTarget, BaseUiTarget);
};

class CameraFocusHandler final : public BaseUiHandler<CameraFocusTarget> {
public:
  void AddTarget(const Ref<CameraFocusTarget>& target) override;

private:
  Task<> FocusOnceLaidOut(Ref<CameraFocusTarget> target);

  STORED(CameraFocusHandler, UiHandlerCore);
};

}  // namespace Tidewell
