#pragma once

#include <string>
#include <vector>

#include "game/core/services/i_service.h"

namespace Tidewell {

// The game's one door to the platform's dialogs, its store, and restarting.
class IPlatformNativeService : public ServiceInterface<IPlatformNativeService> {
public:
  // The index of the pressed button, or -1 when none was.
  virtual Task<int> ShowPopup(std::string title, std::string message, std::vector<std::string> buttons) = 0;
  virtual Task<int> ShowRatePopup() = 0;

  // Whether a store page was opened.
  virtual Task<bool> OpenStore() = 0;

  // Quits where the platform cannot restart an application.
  virtual void Restart() = 0;

  // Where the legacy client kept its files; it ends with a separator.
  virtual std::string FlashLocalStoragePath() const = 0;
};

}  // namespace Tidewell
