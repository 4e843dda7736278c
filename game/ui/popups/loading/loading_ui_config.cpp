/*
 * Reports one problem for each background reference that is not set; an empty list means that both
 * are there.
 */
#include "game/ui/popups/loading/loading_ui_config.h"

namespace Tidewell {

REGISTER_CHECKED_STORED(LoadingUiConfig);

std::vector<std::string> LoadingUiConfig::Validate() const {
  std::vector<std::string> problems;
  if (!_backgroundReference.IsSet())
    problems.push_back("_backgroundReference: the loading screen needs its background");
  if (!_fallbackBackgroundReference.IsSet())
    problems.push_back("_fallbackBackgroundReference: the loading screen needs a background to fall back on");
  return problems;
}

}  // namespace Tidewell
