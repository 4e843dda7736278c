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

uint32_t ScaleByComplexity(uint32_t resource) {
  const Ref<ILocationService> service = LocationUtility::Service();
  const Ref<ILocationModel> location = service->TryGetLocationModel(service->GetCurrentLocationUid());
  if (!location || location->ComplexityFinalUid().empty()) return resource;

  const auto config = service->GetCurrentLocationConfig()->GetAdaptiveComplexityConfig();
  if (!config ||
      int64_t{resource} < config->GetComplexityByUid(location->ComplexityFinalUid())->MinResourceValueForApply())
    return resource;
  const float scaled = static_cast<float>(resource) * location->ResourceScale();
  return static_cast<uint32_t>(Clamp<int64_t>(TruncateToInt64(scaled), 0, UINT32_MAX));
}

}  // namespace

uint32_t GetResource(ILocationItemModel& model) {
  const Json* const stored = model.Data().Find(ResourceKey);
  if (!stored) return 0;
  try {
    return ScaleByComplexity(stored->As<uint32_t>());
  } catch (const Error& error) {
    Log::Error(Format("[GetResource)] invalid object, {}", error.what()));
    return 0;
  }
}

void SetResource(ILocationItemModel& model, uint32_t value) { model.Data().Set(ResourceKey, value); }

void PrepareResource(ILocationItemModel& model, uint32_t defaultValue) {
  if (!model.Data().Contains(ResourceKey)) SetResource(model, defaultValue);
}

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
