#pragma once

#include "game/network/errors/error_alert.h"
#include "game/network/errors/global_error_handler.h"

namespace Tidewell {

class IPopupDialog;

// The text of a key of the error alerts, with no service running; the key itself when there is none.
std::string LocalizeErrorText(const std::string& key);

// An error alert in a dialog of the platform, for when the game's own interface does not run. Every answer but Retry
// reloads the game; closing the desktop's box without an answer ends it.
class NativeErrorAlert final : public ErrorAlert {
public:
  // The content is localisation keys.
  NativeErrorAlert(ErrorContent content, ErrorHandlingLevel level) : ErrorAlert(level), _content(std::move(content)) {}

  void Show() override;

private:
  void Hide() override;
  std::vector<std::string> ButtonKeys() const;
  void OnButton(int button);

  ErrorContent _content;
  Ref<IPopupDialog> _dialog;
};

}  // namespace Tidewell
