#pragma once

#include "base/async/task.h"
#include "base/time/time_span.h"
#include "engine/canvas/controls/button.h"

namespace Tidewell {

// Ignores a press that is held too long to be a tap.
class CustomButton final : public Button {
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerClick(const PointerEvent& event) override;

  TimeSpan _lastPointerDownTime{};

  STORED(CustomButton, Button);
};

// Keeps clicking while it is held, and clicks once more when it is let go.
class LongTapButton final : public Button {
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnDisable() override;
  Task<> Repeat(CancellationToken token);

  CancellationSource _tokenSource;

  STORED(LongTapButton, Button);
};

// Also tells where it was clicked.
class ExtendedButton final : public Button {
public:
  Event<PointerEvent> OnExtendedClick;

private:
  void OnPointerClick(const PointerEvent& event) override;

  STORED(ExtendedButton, Button);
};

}  // namespace Tidewell
