/*
 * Reads and writes the resource count in an item's data, and looks up other data objects and
 * contracts. The stored count is unscaled: GetResource applies the current location's scaling at
 * each read, while SetResource and PrepareResource write the number as given. To make GetResource
 * answer a wanted number, pass it through ToStoredResource and store the result. Scaling is worked
 * out anew on each call, so one stored count can read differently once the location's complexity
 * changes.
 */
#include "game/location_items/data/item_records.h"

#include "base/math/scalar.h"
#include "base/text/format.h"
#include "game/core/collections/lists.h"
#include "game/core/log/log.h"
#include "game/location/config/adaptive_complexity_config.h"
#include "game/location/config/location_config.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/profile/items/contract.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/profile/locations/location_model.h"

namespace Tidewell {
namespace {

constexpr char ResourceKey[] = "res";

// How the location's difficulty changes what its items hold.
struct ResourceScaling {
  uint32_t Apply(uint32_t resource) const {
    // Counts below the threshold stay as they are, so the result jumps there: with Scale 1.5 and
    // Threshold 10, 9 stays 9 while 10 becomes 15.
    if (Scale == 1 || int64_t{resource} < Threshold) return resource;
    return ToResource(TruncateToInt64(static_cast<float>(resource) * Scale));
  }

  // Clamps before the cast, which would turn -1 into 4294967295. ToStoredResource can pass -1 when
  // the threshold is 0.
  static uint32_t ToResource(int64_t value) { return static_cast<uint32_t>(Clamp<int64_t>(value, 0, UINT32_MAX)); }

  float Scale = 1;
  int Threshold = 0;
};

// Without a location model, a final complexity or a config for it, the answer is the default
// scaling, whose Scale of 1 changes nothing.
ResourceScaling CurrentScaling() {
  const Ref<ILocationService> service = LocationUtility::Service();
  const Ref<ILocationModel> location = service->TryGetLocationModel(service->GetCurrentLocationUid());
  if (!location || location->ComplexityFinalUid().empty()) return {};

  const auto config = service->GetCurrentLocationConfig()->GetAdaptiveComplexityConfig();
  if (!config) return {};
  // A level that the content no longer has leaves the items as they are stored.
  const auto level = config->GetComplexityByUid(location->ComplexityFinalUid());
  if (!level) return {};
  return {location->ResourceScale(), level->MinResourceValueForApply()};
}

}  // namespace

uint32_t GetResource(ILocationItemModel& model) {
  const Json* const stored = model.Data().Find(ResourceKey);
  if (!stored) return 0;
  try {
    return CurrentScaling().Apply(stored->As<uint32_t>());
  } catch (const Error& error) {
    Log::Error(Format("[GetResource)] invalid object, {}", error.what()));
    return 0;
  }
}

// Tries a few candidates through Apply and keeps the one that lands nearest; the earlier one wins
// a tie. With Scale 1.5 and Threshold 10, a wanted 20 gives 20 / 1.5, truncated to 13. 14 reads as
// 21 and 13 as 19, both off by 1, so 14 is returned.
uint32_t ToStoredResource(uint32_t resource) {
  const ResourceScaling scaling = CurrentScaling();
  if (scaling.Scale <= 0) return resource;
  const int64_t unscaled = TruncateToInt64(static_cast<float>(resource) / scaling.Scale);
  const auto miss = [&](uint32_t stored) { return std::abs(int64_t{scaling.Apply(stored)} - resource); };
  uint32_t best = resource;
  // The scaling jumps at its threshold, so the closest value may lie on either side of that.
  for (const int64_t value : {unscaled + 1, unscaled, int64_t{scaling.Threshold}, int64_t{scaling.Threshold} - 1})
    if (const uint32_t stored = ResourceScaling::ToResource(value); miss(stored) < miss(best)) best = stored;
  return best;
}

void SetResource(ILocationItemModel& model, uint32_t value) { model.Data().Set(ResourceKey, value); }

void PrepareResource(ILocationItemModel& model, uint32_t defaultValue) {
  // A stored 0 counts as having one, so an item that has been cleared is not filled again.
  if (!model.Data().Contains(ResourceKey)) SetResource(model, defaultValue);
}

// The resource count is part of this data, so it is lost unless the new object carries it.
void SetupData(ILocationItemModel& model, Json data) { model.Data() = std::move(data); }

const Json* TryGetDataObject(ILocationItemModel& model, const std::string& key) {
  const Json* const value = model.Data().Find(key);
  return value && value->IsObject() ? value : nullptr;
}

Ref<Contract> TryGetContract(const ILocationItemModel& model, int contractUid) {
  return Find(model.Contracts(), [&](const Ref<Contract>& contract) { return contract->Uid() == contractUid; });
}

Ref<Contract> GetContract(const ILocationItemModel& model, int contractUid) {
  Ref<Contract> contract = TryGetContract(model, contractUid);
  if (!contract) throw NotFoundError(Format("Not found contract by uid: {0}", contractUid));
  return contract;
}

}  // namespace Tidewell
