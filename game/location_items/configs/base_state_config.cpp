/*
 * Lists the assets of a state and takes its view away when the state is done with it.
 */
#include "game/location_items/configs/base_state_config.h"

#include "engine/scene/scene_object.h"
#include "game/location_items/decorators/state_decorator.h"
#include "game/narrative/nodes/base_action.h"
#include "game/ui/animations/tween_animation.h"

namespace Tidewell {

void BaseStateConfig::RemoveView(const Ref<SceneObject>& view) const {
  if (!_exitAnimation) return view->Destroy();
  // The view is destroyed in the callback, so it must stay in the scene until the animation ends.
  _exitAnimation->PlayForSceneObject(view, [](const Ref<SceneObject>& faded) { faded->Destroy(); });
}

std::vector<AssetUid> BaseStateConfig::SetAssets(std::initializer_list<AssetReference> references) {
  std::vector<AssetUid> assets;
  AppendAssets(assets, references);
  return assets;
}

std::vector<AssetUid> BaseStateConfig::GetAssets() const {
  std::vector<AssetUid> assets = SetAssets({_viewReference});
  for (const StateExitPoint& point : _exitPoints) AppendAssetsOf(assets, std::vector{point.GetAction()});
  // GetAssets is final, so subclasses add theirs through GetConfigAssets, whose temporary list can
  // be moved from.
  for (AssetUid& asset : GetConfigAssets()) assets.push_back(std::move(asset));
  return assets;
}

REGISTER_STORED(BaseStateConfig);

}  // namespace Tidewell
