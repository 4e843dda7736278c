#pragma once

#include "game/profile/models/base_model.h"

namespace Tidewell {

// The uids of the items that have been taken off the map and are not paid for yet, each once.
class ICompensationModel : public virtual IModel {
public:
  // The model's own list once it has written one; a copy of what is stored before that.
  virtual Ref<const std::vector<std::string>> ItemUIds() const = 0;
  virtual void Add(const std::string& uid) = 0;
  virtual void Remove(const std::string& uid) = 0;
  virtual void Clear() = 0;
};

}  // namespace Tidewell
