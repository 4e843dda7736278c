#pragma once

#include <string>

#include "base/async/task.h"

namespace Tidewell {

// Sends the player to the store again and again. Only a tester gets past it.
struct ShowHardUpdateAlertCommand {
  Task<> Execute(this ShowHardUpdateAlertCommand self);

  std::string TitleLocalizationKey;
  std::string MessageLocalizationKey;
  std::string ButtonUpdateLocalizationKey;
};

// Offers the store once.
struct ShowSoftUpdateAlertCommand {
  Task<> Execute(this ShowSoftUpdateAlertCommand self);

  std::string TitleLocalizationKey;
  std::string MessageLocalizationKey;
  std::string ButtonLaterLocalizationKey;
  std::string ButtonUpdateLocalizationKey;
};

}  // namespace Tidewell
