#pragma once

#include "game/profile/models/base_model.h"

namespace Tidewell {

class ILocationModel;

// All of the player's locations, by uid.
class ILocationsModel : public virtual IModel {
public:
  virtual std::vector<Ref<ILocationModel>> LocationModels() const = 0;

  // A location that is missing is a NotFoundError for the first, and null for the second.
  virtual Ref<ILocationModel> GetLocationModel(const std::string& uid) const = 0;
  virtual Ref<ILocationModel> TryGetLocationModel(const std::string& uid) const = 0;

  // A new location is in the state only once one of its values has been written.
  virtual Task<Ref<ILocationModel>> GetOrCreateLocationModel(std::string uid) = 0;

  virtual bool TryRemove(const std::string& uid) = 0;

  // A model of a battle pass map, which is not one of the stored locations and keeps only its quests.
  virtual Task<Ref<ILocationModel>> CreateFakeLocationModel(std::string uid) = 0;
};

}  // namespace Tidewell
