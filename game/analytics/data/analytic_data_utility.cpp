#include "game/analytics/data/analytic_data_utility.h"

#include "game/core/global/global.h"
#include "game/location_items/configs/kind_config.h"

namespace Tidewell {

Task<std::string> AnalyticDataUtility::GetStorageName(StorageKind storageKind) {
  const auto kinds = co_await Global::Config::Kind::LoadStorageKindConfig();
  for (size_t bit = 0; bit < std::min<size_t>(kinds->StorageKinds().size(), 32); ++bit)
    if (storageKind.Contains(1 << bit)) co_return kinds->StorageKinds()[bit];
  co_return "";
}

}  // namespace Tidewell
