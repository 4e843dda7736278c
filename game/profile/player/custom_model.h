#pragma once

#include "game/profile/models/base_model.h"

namespace Tidewell {

class IConsumablesCollectionModel;

class ICustomModel : public virtual IModel {
public:
  // The level-up rewards that have been earned but not handed out yet.
  virtual Ref<IConsumablesCollectionModel> Rewards() const = 0;
};

}  // namespace Tidewell
