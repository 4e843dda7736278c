#pragma once

#include <string>

#include "base/async/task.h"
#include "game/network/errors/error_handling_level.h"

namespace Tidewell {

// What an alert says.
struct ErrorContent {
  std::string Header;
  std::string Message;
};

// Turns a failure into what the player sees. It shows one alert at a time: a more severe failure replaces it, and any
// other is answered with Throw at once.
class GlobalErrorHandler {
public:
  // The texts are for the log; the player reads that there is no connection.
  static Task<HandleErrorResult> HandleError(std::string header, std::string message, ErrorHandlingLevel level,
                                             bool forceReport = false);

  // `userContent` holds localisation keys.
  static Task<HandleErrorResult> HandleCustomError(ErrorContent userContent, ErrorContent debugContent,
                                                   ErrorHandlingLevel level, bool forceReport = false);

  // Closes the alert, if one is shown.
  static void Clear();
};

}  // namespace Tidewell
