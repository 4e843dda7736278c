#pragma once

#include <string>
#include <vector>

#include "base/async/task.h"

// Switch skins on and off in the content service, one after another. An unknown uid is passed over.
namespace Tidewell {

struct ActivateSkinsCommand {
  Task<> Execute(this ActivateSkinsCommand self);

  std::vector<std::string> SkinsUids;
};

struct DeactivateSkinsCommand {
  Task<> Execute(this DeactivateSkinsCommand self);

  std::vector<std::string> SkinsUids;
};

}  // namespace Tidewell
