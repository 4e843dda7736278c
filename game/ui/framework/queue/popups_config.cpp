#include "game/ui/framework/queue/popups_config.h"

namespace Tidewell {

REGISTER_CHECKED_STORED(IPopupsConfig);
REGISTER_CHECKED_STORED(PopupsConfig);

std::vector<std::string> IPopupsConfig::Validate() const {
  std::vector<std::string> problems;
  const std::pair<const char*, const AssetReference*> views[] = {
      {"_locationCloseView", &_locationCloseView},
      {"_cantChangeLocationView", &_cantChangeLocationView},
      {"_requireQuestCompletionView", &_requireQuestCompletionView},
      {"_confirmView", &_confirmView},
      {"_confirmBuyView", &_confirmBuyView},
      {"_setNicknameView", &_setNicknameView},
      {"_requestJoinView", &_requestJoinView}};
  for (const auto& [name, view] : views)
    if (!view->IsSet()) problems.push_back(std::string(name) + " is not set");
  return problems;
}

}  // namespace Tidewell
