#pragma once

#include "base/async/task.h"
#include "engine/device/platform.h"
#include "game/services/native/popup_dialog.h"

namespace Tidewell {

// The desktop's message box as a dialog. The box holds up the game while it is open, so it waits for the next frame,
// outside whatever asked for it.
class MessageBoxDialog final : public IPopupDialog {
public:
  // The answer of a box that was closed.
  static constexpr int NoButton = -1;

  bool IsVisible() const override { return _isVisible; }
  void Show(std::string title, std::string message, std::vector<std::string> buttons) override;
  void Hide() override;
  void Dispose() override;

private:
  Task<> Present(MessageBox box);

  CancellationSource _showing;
  bool _isVisible = false;
};

}  // namespace Tidewell
