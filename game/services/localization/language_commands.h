#pragma once

#include <string>

#include "base/async/task.h"
#include "game/services/localization/language.h"

namespace Tidewell {

// The language to show texts in, also before the localisation service runs. Completes at once.
struct GetLanguageCommand {
  Task<Language> Execute(this GetLanguageCommand self);
};

// The text of a key. Completes at once.
struct GetLocalizedCommand {
  Task<std::string> Execute(this GetLocalizedCommand self);

  std::string LocalizationKey;
};

// Changes the language, and stores it in the player's state.
struct SetLanguageCommand {
  Task<> Execute(this SetLanguageCommand self);

  Language NewLanguage;
};

}  // namespace Tidewell
