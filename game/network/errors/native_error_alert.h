#pragma once

#include "game/network/errors/error_alert.h"
#include "game/network/errors/global_error_handler.h"

namespace Tidewell {

class IPopupDialog;

// An error alert in a dialog of the platform, for when the game's own interface does not run. Every answer but Retry
// reloads the game; closing the desktop's box without an answer ends it.
class NativeErrorAlert final : public ErrorAlert {
public:
  using ErrorAlert::ErrorAlert;

  void Show(const ErrorTexts& texts) override;

private:
  void Hide() override;
  std::vector<std::string> Buttons(const ErrorTexts& texts) const;
  void OnButton(int button);

  Ref<IPopupDialog> _dialog;
};

}  // namespace Tidewell
