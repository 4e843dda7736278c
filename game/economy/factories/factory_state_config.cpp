/*
 * Builds the state that runs a factory from its stored settings, finds how often a product may be
 * made, and lists the assets that those settings refer to.
 */
#include "game/economy/factories/factory_state_config.h"

#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/factories/factory_state.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {

Ref<IState> FactoryStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<FactoryState>(model, item);
}

Task<int> FactoryStateConfig::GetMaxCompletedCountContract(std::string contractUid) const {
  // Each limit holds only a reference, so its contract is loaded to compare uids; the first match
  // ends the search.
  for (const MaxCompletedCountContract& limit : _maxCompletedCountContracts)
    if ((co_await Load<ContractConfig>(limit.ContractAssetReference()))->Uid() == contractUid) co_return limit.Count();
  co_return 0;
}

std::vector<AssetUid> FactoryStateConfig::GetConfigAssets() const {
  std::vector<AssetUid> assets = SetAssets({_clickClip});
  AppendAssets(assets, _contractConfigReferences);
  AppendAssets(assets, {_collectClip});
  // The limits refer to contracts of their own, listed here besides those the factory offers.
  for (const MaxCompletedCountContract& limit : _maxCompletedCountContracts)
    AppendAssets(assets, {limit.ContractAssetReference()});
  return assets;
}

REGISTER_STORED(FactoryStateConfig);
REGISTER_CHECKED_STORED(FactoryLocationItemConfig);

}  // namespace Tidewell
