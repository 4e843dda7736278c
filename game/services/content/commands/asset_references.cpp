/*
 * Checks asset references by the form of their GUID, and passes loads on to the session's content
 * service and instantiation to its command.
 */
#include "game/services/content/commands/asset_references.h"

#include "engine/content/content_catalog.h"
#include "game/core/session/session.h"

namespace Tidewell {

// Tests the form only; a well-formed GUID may still be unknown to the catalogues.
bool AssetReferenceIsValid(const AssetReference& reference) { return IsGuid(reference.AssetGuid()); }

// Order and duplicates are kept, but the result can be shorter than the input: three references,
// one of them invalid, give two keys.
std::vector<AssetUid> ValidAssets(const std::vector<AssetReference>& references) {
  std::vector<AssetUid> assets;
  for (const AssetReference& reference : references)
    if (AssetReferenceIsValid(reference)) assets.emplace_back(reference);
  return assets;
}

Task<Ref<Object>> AssetLoading::LoadByGuid(const AssetReference& reference, ErrorHandlingLevel level,
                                           const std::string& releaseTrigger) {
  return Session::Service::Get<IResourcesService>()->LoadAssetByGuid(reference.AssetGuid(), level, releaseTrigger);
}

Task<Ref<SceneObject>> CustomInstantiate(const AssetReference& reference, const Ref<SceneObject>& parent,
                                         bool worldPositionStays, const std::string& releaseTrigger) {
  return InstantiateAssetCommand(reference, parent, worldPositionStays, releaseTrigger).Execute();
}

}  // namespace Tidewell
