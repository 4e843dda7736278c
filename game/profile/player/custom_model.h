#pragma once

#include <vector>

#include "game/profile/models/base_model.h"

namespace Tidewell {

class IConsumablesCollectionModel;

class ICustomModel : public virtual IModel {
public:
  // The level-up rewards that have been earned but not handed out yet.
  virtual Ref<IConsumablesCollectionModel> Rewards() const = 0;
  // The levels reached whose level-up popup has not come into sight yet, in the order they were reached.
  virtual std::vector<int> LevelsUnseen() const = 0;
  virtual void AddLevelUnseen(int level) = 0;
  virtual void RemoveLevelUnseen(int level) = 0;
};

}  // namespace Tidewell
