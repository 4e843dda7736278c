#pragma once

#include "game/profile/models/base_model.h"

namespace Tidewell {

// The ids of the items that the player has removed, which the location's first layout must not bring back.
class IRemovedLocationItemsModel : public virtual IInitializableModel {
public:
  virtual std::vector<uint32_t> ItemIds() const = 0;
  virtual void Add(uint32_t itemId) = 0;

  // Refused for the town.
  virtual void Clear() = 0;
};

class RemovedLocationItemsModel final : public BaseModel, public IRemovedLocationItemsModel {
public:
  RemovedLocationItemsModel(std::string locationUid, std::string modelPath, Ref<IPipe> pipe)
      : BaseModel(std::move(modelPath), std::move(pipe)), _locationUid(std::move(locationUid)) {}

  std::vector<uint32_t> ItemIds() const override;
  void Add(uint32_t itemId) override;
  void Clear() override;

protected:
  Json::Kind StoredKind() const override { return Json::Kind::Array; }

private:
  std::string _locationUid;
};

}  // namespace Tidewell
