/*
 * Turns the content of a map's first layout into contracts, uid replacements and a list of assets
 * to load, and checks that content. Replacements come from a separate default config, while the
 * uid pairs kept in the layout itself are read here by validation alone. Both validators return
 * one text per problem, so an empty list means nothing was found.
 */
#include "game/location/config/initial_location_data_config.h"

#include "base/text/format.h"
#include "base/text/text.h"
#include "game/core/collections/lists.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/data/item_data.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/profile/items/contract.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {

REGISTER_STORED(InitialDefaultLocationConfig);
REGISTER_CHECKED_STORED(InitialLocationDataConfig);
REGISTER_CHECKED_STORED(GlobalLocationsConfig);

InitialContract InitialContract::FromJson(const Json& json) {
  const std::vector<Json>& values = json.Items();
  if (values.size() != 4) throw FormatError("a contract is [id, ready time, complete, processing]");
  // The braces fill the members in their declared order, so swapping the struct's two flags would
  // swap their meaning here without a compile error.
  return {values[0].String(), values[1].As<int64_t>(), values[2].As<bool>(), values[3].As<bool>()};
}

Ref<Contract> InitialContract::Create() const {
  const auto contract = New<Contract>();
  contract->Id = Id;
  contract->TimestampLegacy = Timestamp;
  contract->Complete = Complete;
  contract->Processing = Processing;
  return contract;
}

std::optional<std::string> InitialLocationDataConfig::TryOverrideItemConfig(const std::string& uid) const {
  if (!_initialDefaultLocationConfig) return std::nullopt;
  // The first match wins and its result is not looked up again: with A to B and B to C, asking for
  // A gives B.
  for (const OverrideLocationItemConfig& entry : _initialDefaultLocationConfig->OverrideItemConfigs())
    if (entry.From() == uid) return entry.To();
  return std::nullopt;
}

std::vector<AssetUid> InitialLocationDataConfig::GetAssets() const {
  std::vector<AssetUid> assets = ValidAssets(_foundWrongLocationItems);
  AddRange(assets, ValidAssets(_fixedWrongLocationItems));
  for (const LocationItemInfo& info : _locationItemInfos)
    if (!info.Uid.empty()) assets.emplace_back(LocationItemsUtility::GetKey(info.Uid));
  return assets;
}

std::vector<std::string> InitialLocationDataConfig::Validate() const {
  std::vector<std::string> problems;
  // A pair with one blank side passes; the index in the text is zero-based.
  for (size_t index = 0; index < _overrideItemUids.size(); ++index)
    if (IsBlank(_overrideItemUids[index].From()) && IsBlank(_overrideItemUids[index].To()))
      problems.push_back(
          Format("_overrideItemUids[{}]: an override names the uid it replaces or the uid it gives", index));
  return problems;
}

std::vector<std::string> GlobalLocationsConfig::Validate() const {
  if (_closeObsoleteLocationRewards) return {};
  return {"_closeObsoleteLocationRewards: the close of an outdated expedition needs its rewards"};
}

}  // namespace Tidewell
