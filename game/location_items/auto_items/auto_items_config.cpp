/*
 * Checks the automatic items of one level and gathers every problem found, so one pass over the
 * data reports them together. Each group's messages carry its index, and an empty list of groups
 * passes.
 */
#include "game/location_items/auto_items/auto_items_config.h"

#include "base/text/format.h"
#include "base/text/text.h"
#include "game/location_items/configs/location_item_config.h"

namespace Tidewell {

std::vector<std::string> AutoItemsConfig::Validate() const {
  std::vector<std::string> problems;
  if (_level < 1) problems.emplace_back("_level: automatic items belong to a level of 1 or more");
  for (size_t index = 0; index < _items.size(); ++index) {
    const LevelAutoItems& group = _items[index];
    // The group at index 2 gets the prefix "_items[2].", as in "_items[2]._delay".
    const std::string place = Format("_items[{}].", index);
    // The name is the key of the group's timestamp, so a blank one would leave it without a key of
    // its own.
    if (IsBlank(group.AutoItemType())) problems.push_back(place + "_autoItemType: a group needs its name");
    if (group.Delay() < 1s) problems.push_back(place + "_delay: a group adds an item every 1 s or more");
    if (group.AutoItems().empty()) problems.push_back(place + "_autoItems: a group needs its items");
    for (size_t item = 0; item < group.AutoItems().size(); ++item)
      if (!group.AutoItems()[item]) problems.push_back(place + Format("_autoItems[{}]: an item that is null", item));
    if (group.MaxObjects() < 1) problems.push_back(place + "_maxObjects: a group keeps at least 1 item");
  }
  return problems;
}

REGISTER_CHECKED_STORED(AutoItemsConfig);

}  // namespace Tidewell
