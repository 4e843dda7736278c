#pragma once

#include "game/profile/models/base_model.h"

namespace Tidewell {

class IStringsCollectionModel;

// The eco park's own record: the regions that the player has paid for, in the order paid. Everything else of the park
// lives in its item records and in consumable counts (house levels, rescued animals).
class IEcoParkModel : public virtual IModel {
public:
  // A new view over "ecopark.unlocked_regions" at each call.
  virtual Ref<IStringsCollectionModel> UnlockedRegions() const = 0;
};

class EcoParkModel final : public BaseModel, public IEcoParkModel {
public:
  static constexpr char UNLOCKED_REGIONS_KEY[] = "unlocked_regions";

  using BaseModel::BaseModel;

  Ref<IStringsCollectionModel> UnlockedRegions() const override;

private:
  // Read at the farm's load too, so that damage there is told before anything of the park is written.
  Task<> OnInitialized() override;
  void ExpectRegionUids() const;
};

}  // namespace Tidewell
