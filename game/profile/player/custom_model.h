#pragma once

#include <vector>

#include "base/json/json.h"
#include "game/profile/models/base_model.h"

namespace Tidewell {

class IConsumablesCollectionModel;

class ICustomModel : public virtual IModel {
public:
  // The level-up rewards that have been earned but not handed out yet.
  virtual Ref<IConsumablesCollectionModel> Rewards() const = 0;
  // Where the recorded rewards came from, in the order they were recorded: a list of {"text", "tag", "value",
  // "goods": {uid: count}}. What the record holds beyond it came without a named source.
  virtual Json RewardSources() const = 0;
  virtual void SetRewardSources(const Json& sources) = 0;
  // The levels reached whose level-up popup has not come into sight yet, in the order they were reached.
  virtual std::vector<int> LevelsUnseen() const = 0;
  virtual void AddLevelUnseen(int level) = 0;
  virtual void RemoveLevelUnseen(int level) = 0;
};

}  // namespace Tidewell
