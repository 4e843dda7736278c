/*
 * Registers the field's config type, makes the FieldState for a location item and gathers the
 * assets it needs: the sounds, the collect bubble's view and the contract configs.
 */
#include "game/economy/fields/field_state_config.h"

#include "game/economy/fields/field_state.h"

namespace Tidewell {

REGISTER_STORED(FieldStateConfig);

Ref<IState> FieldStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<FieldState>(model, item);
}

std::vector<AssetUid> FieldStateConfig::GetConfigAssets() const {
  auto assets = SetAssets({_clickSound, _collectSound, _contractStartSound, _collectBubbleViewReference});
  AppendAssets(assets, _contractConfigReferences);
  return assets;
}

}  // namespace Tidewell
