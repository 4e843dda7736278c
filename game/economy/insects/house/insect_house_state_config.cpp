/*
 * Turns the stored settings of an insect house into its running state, its list of assets and a
 * list of setup problems. The plant to point to in the shop is not stored here but read from the
 * contract config.
 */
#include "game/economy/insects/house/insect_house_state_config.h"

#include "engine/render/sprite.h"
#include "game/economy/insects/house/insect_house_state.h"
#include "game/location_items/configs/location_item_config.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {

// Adds no fields; it gives insect houses a stored type of their own.
class InsectHouseLocationItemConfig final : public LocationItemConfig {
  STORED(InsectHouseLocationItemConfig, LocationItemConfig);
};

REGISTER_CHECKED_STORED(InsectHouseLocationItemConfig);
REGISTER_CHECKED_STORED(InsectHouseStateConfig);

Ref<IState> InsectHouseStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<InsectHouseState>(model, item);
}

// Returns the first plant that is set and skips empty entries, so the contract config has to be
// loaded first.
Task<std::string> InsectHouseStateConfig::LoadItemUid() {
  const auto contract = co_await Load<StepContractConfig>(_contractConfigReference);
  for (const auto& plant : contract->NeedItems)
    if (plant) co_return plant->Uid();
  co_return "";
}

std::vector<AssetUid> InsectHouseStateConfig::GetConfigAssets() const {
  // Lists what is held by AssetReference; the sprites are held directly.
  auto assets = SetAssets({_contractConfigReference, _clickClip, _collectClip});
  AppendAssets(assets, _tapClips);
  return assets;
}

std::vector<std::string> InsectHouseStateConfig::Validate() const {
  // Collects all problems instead of stopping at the first.
  std::vector<std::string> problems;
  if (!_contractConfigReference.IsSet()) problems.push_back("_contractConfigReference is not set");
  if (_maxInsect <= 0) problems.push_back("_maxInsect: a house holds at least 1 insect");
  if (_insectPrices.empty()) problems.push_back("_insectPrices: a house prices at least its first insect");
  if (!_insectIcon) problems.push_back("_insectIcon is not set");
  if (!_insectCollectIcon) problems.push_back("_insectCollectIcon is not set");
  if (!_insectPlantIcon) problems.push_back("_insectPlantIcon is not set");
  if (_insectTitleName.empty()) problems.push_back("_insectTitleName is not set");
  return problems;
}

}  // namespace Tidewell
