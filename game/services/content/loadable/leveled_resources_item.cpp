/*
 * Checks stored leveled content and lists what is wrong with it; both an unset level, which is 0,
 * and an empty label are reported.
 */
#include "game/services/content/loadable/leveled_resources_item.h"

namespace Tidewell {

REGISTER_CHECKED_STORED(LeveledResourcesItem);

std::vector<std::string> LeveledResourcesItem::Validate() const {
  std::vector<std::string> problems;
  if (_minPlayerLevel <= 0) problems.push_back("_minPlayerLevel: a level content opens at is at least 1");
  if (_labelReference.empty()) problems.push_back("_labelReference: the content needs its label");
  return problems;
}

}  // namespace Tidewell
