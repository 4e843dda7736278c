#pragma once

#include "game/core/providers/i_provider.h"

namespace Tidewell {

enum class BugReportSource { Settings, Rate };

// Lets the player report a problem.
class IBugReportProvider : public LogicProviderInterface<IBugReportProvider> {
public:
  // Uploads the state, then opens a mail to the support that names the upload. A failed upload opens none.
  virtual Task<> SendBugReport(BugReportSource source) = 0;
};

}  // namespace Tidewell
