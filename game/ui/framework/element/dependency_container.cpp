#include "engine/scene/component.h"
#include "game/core/configs/asset_uid.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {

// Lists further assets that an element will load, so that they are downloaded with it.
class DependencyContainer final : public Component, public IAssetsHolder {
  std::vector<AssetUid> GetAssets() const override {
    std::vector<AssetUid> assets;
    for (const AssetReference& dependency : _dependencies)
      if (AssetReferenceIsValid(dependency)) assets.emplace_back(dependency);
    return assets;
  }

  std::vector<AssetReference> _dependencies;

  STORED(DependencyContainer, Component, _dependencies);
};

REGISTER_STORED(DependencyContainer);

}  // namespace Tidewell
