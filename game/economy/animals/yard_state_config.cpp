#include "game/economy/animals/yard_state_config.h"

#include "engine/render/sprite.h"
#include "game/economy/animals/yard_state.h"
#include "game/economy/consumables/configs/item_consumable_config.h"

namespace Tidewell {

REGISTER_STORED(YardStateConfig);

Ref<IState> YardStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<YardState>(model, item);
}

std::vector<AssetUid> YardStateConfig::GetConfigAssets() const {
  auto assets = SetAssets({_collectClip, _feedClip, _contractConfigReference});
  AppendAssets(assets, _tapClips);
  return assets;
}

}  // namespace Tidewell
