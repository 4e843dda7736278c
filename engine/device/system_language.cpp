/*
 * Picks the language code once, when its module is first used, and keeps it there until it is set.
 */
#include "engine/device/system_language.h"

#include <cstdlib>

#include "base/text/text.h"
#include "engine/loop/engine.h"

namespace Tidewell {

namespace {

std::string LanguageOfEnvironment() {
  // In the order of precedence that POSIX gives them; an empty variable counts as unset.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = std::getenv(variable); value && *value) {
      const std::string_view locale = value;
      // "de_DE.UTF-8" becomes "de"; with no separator the whole value is kept.
      return ToLower(locale.substr(0, locale.find_first_of("_-.@")));
    }
  return "en";
}

struct SystemLanguageState final : EngineModule {
  std::string Code = Engine::Current().HasVirtualClock() ? "en" : LanguageOfEnvironment();
};

}  // namespace

const std::string& SystemLanguage::Current() { return Engine::Module<SystemLanguageState>().Code; }

void SystemLanguage::SetCurrent(std::string code) { Engine::Module<SystemLanguageState>().Code = std::move(code); }

}  // namespace Tidewell
