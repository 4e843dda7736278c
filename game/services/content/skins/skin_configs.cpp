/*
 * Lists, for each of the two configs, the assets it refers to, leaving out invalid references and
 * keeping duplicates and the stored order.
 */
#include "game/services/content/skins/skin_configs.h"

#include "game/services/content/commands/asset_references.h"

namespace Tidewell {

REGISTER_STORED(SkinAssetsConfig);
REGISTER_STORED(SkinsConfig);

std::vector<AssetUid> SkinAssetsConfig::GetAssets() const {
  std::vector<AssetUid> assets;
  for (const SkinAssetsGroup& group : _assetsGroups)
    for (const SkinAssetElement& element : group.Elements())
      for (const AssetReference& reference : {element.OriginAssetReference(), element.TargetAssetReference()})
        if (AssetReferenceIsValid(reference)) assets.emplace_back(reference);
  return assets;
}

// Gives only the references to the skins' own configs; the assets inside one come from that
// SkinAssetsConfig's GetAssets.
std::vector<AssetUid> SkinsConfig::GetAssets() const {
  std::vector<AssetUid> assets;
  for (const SkinInfo& skin : _skins)
    if (AssetReferenceIsValid(skin.ConfigReference())) assets.emplace_back(skin.ConfigReference());
  return assets;
}

}  // namespace Tidewell
