/*
 * Registers the popup configs, and checks that the templates in use are set.
 */
#include "game/ui/framework/queue/popups_config.h"

namespace Tidewell {

// Registered without the check, as Validate belongs to the derived class.
REGISTER_STORED(IPopupsConfig);
REGISTER_CHECKED_STORED(PopupsConfig);

std::vector<std::string> PopupsConfig::Validate() const {
  std::vector<std::string> problems;
  const std::pair<const char*, const AssetReference*> views[] = {
      {"_locationCloseView", &LocationCloseView()},
      {"_cantChangeLocationView", &CantChangeLocationView()},
      {"_requireQuestCompletionView", &RequireQuestCompletionView()},
      {"_confirmView", &ConfirmView()},
      {"_confirmBuyView", &ConfirmBuyView()},
      {"_setNicknameView", &SetNicknameView()},
      {"_requestJoinView", &RequestJoinView()}};
  // Goes through all of them, so that one run reports every gap: with two views unset, two
  // problems come back.
  for (const auto& [name, view] : views)
    if (!view->IsSet()) problems.push_back(std::string(name) + " is not set");
  return problems;
}

}  // namespace Tidewell
