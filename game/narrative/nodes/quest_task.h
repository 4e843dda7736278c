#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/async/task.h"

namespace Tidewell {

class BaseLocationItemConfig;

// What every condition answers when it is shown as a quest's task: BaseCondition implements it, and
// IQuestDescription adds the rest.
class IQuestTask : public virtual Object {
public:
  using ItemUidStates = std::vector<std::pair<Ref<BaseLocationItemConfig>, std::vector<std::string>>>;

  // Whether the task is done, for display: a passive check.
  virtual Task<bool> Completed() = 0;
  virtual int SkipPrice() const = 0;
  // Marks the task skipped, so that it checks as met.
  virtual void Skip() = 0;
  // The pivot of the found item at which the lens points; empty for its default one.
  virtual std::string IndicationPivotId() const { return {}; }
  // Items of a config in one of some states, from the lens templates that name states.
  virtual ItemUidStates LensTemplateItemUidStates() const = 0;
  // Whether the task counts what a trigger hands it, rather than what stands on the map.
  virtual bool HasTriggerValueProvider() const { return false; }
  // The config uid of the item from which the lens measures; empty for the camera's focus.
  virtual std::string LensAnchorItem() const { return {}; }
  // Items of this config, when there are some, are pointed at before any other search.
  virtual Ref<BaseLocationItemConfig> LensFirstLocationItemConfig() const { return nullptr; }
};

}  // namespace Tidewell
