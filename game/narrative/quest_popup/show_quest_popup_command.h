#pragma once

#include <string>

#include "base/async/task.h"

namespace Tidewell {

// Opens the quest popup on one active quest. Nothing opens for a quest that is not active.
struct ShowQuestPopupCommand {
  std::string QuestUid;

  // Done when the popup has been shown, or at once when nothing is.
  Task<> Execute(this ShowQuestPopupCommand self);
};

}  // namespace Tidewell
