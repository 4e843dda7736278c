#pragma once

#include <string>

#include "base/async/task.h"

namespace Tidewell {

// Asks for the name under which others see the player, and stores it. It is cancelled when the popup is.
class ChooseNameCommand {
public:
  explicit ChooseNameCommand(std::string defaultName = {}) : _defaultName(std::move(defaultName)) {}

  Task<> Execute(this ChooseNameCommand self);

private:
  Task<std::string> GetDefaultName(this ChooseNameCommand self);

  std::string _defaultName;
};

}  // namespace Tidewell
