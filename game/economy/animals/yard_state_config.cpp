#include "game/economy/animals/yard_state_config.h"

#include "engine/render/sprite.h"
#include "game/economy/animals/yard_state.h"
#include "game/economy/consumables/configs/item_consumable_config.h"

namespace Tidewell {

REGISTER_CHECKED_STORED(YardStateConfig);

Ref<IState> YardStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<YardState>(model, item);
}

std::vector<AssetUid> YardStateConfig::GetConfigAssets() const {
  auto assets = SetAssets({_collectClip, _feedClip, _contractConfigReference});
  AppendAssets(assets, _tapClips);
  return assets;
}

// The next animal's price is looked up by the animals owned, the last price holding from there on.
std::vector<std::string> YardStateConfig::Validate() const {
  std::vector<std::string> problems;
  if (!_contractConfigReference.IsSet())
    problems.emplace_back("_contractConfigReference: a yard needs the contract of its animals");
  if (_animalCosts.empty()) problems.emplace_back("_animalCosts: a yard prices at least its first animal");
  return problems;
}

}  // namespace Tidewell
