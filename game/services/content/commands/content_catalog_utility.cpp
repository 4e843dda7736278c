/*
 * Tries to load one asset, by key or by reference, and answers with an Outcome whose message says
 * what was loaded or which check refused it. Both overloads make their checks first and then share
 * LoadAndDescribe. An exception from the load is not made into an Outcome but leaves through the
 * task. ClearCache works on downloaded bundles instead, and removes those dependencies of the keys
 * whose options mark them as cached.
 */
#include "game/services/content/commands/content_catalog_utility.h"

#include "base/stored/asset.h"
#include "engine/content/bundle_cache.h"
#include "engine/content/content_package.h"
#include "engine/scene/scene_object.h"
#include "game/core/session/session.h"
#include "game/services/content/bundles/bundle_request_options.h"
#include "game/services/content/commands/asset_references.h"
#include "game/services/content/resources_service.h"

namespace Tidewell::ContentCatalogUtility {
namespace {

Outcome Refusal(const std::string& key, const std::string& reason) { return {false, "[Key: '" + key + "'] " + reason}; }

std::string NameOf(const Ref<Object>& asset) {
  // An asset that is neither a SceneObject nor an Asset gets an empty name.
  if (const auto object = As<SceneObject>(asset)) return object->Name();
  return Is<Asset>(asset) ? As<Asset>(asset)->Name() : "";
}

Task<Outcome> LoadAndDescribe(std::string key) {
  const Ref<Object> asset = co_await LoadAssetCommand(key, ErrorHandlingLevel::Low).Execute();
  if (!Alive(asset)) co_return Refusal(key, "Loaded object is null");
  // Through a reference to the object, typeid names its runtime type and not Object.
  const Object& loaded = *asset;
  co_return {true, "[Key: '" + key + "'] '" + NameOf(asset) + "'<" + FullTypeName(typeid(loaded)) + "> loaded success.",
             asset};
}

}  // namespace

Task<Outcome> TryLoadAsset(std::string key) {
  // Validate asks the service too, so its presence is settled first.
  if (!Session::Service::TryGet<IResourcesService>()) co_return Refusal(key, "Service not available");
  if (IsBlank(key)) co_return Refusal(key, "Is empty");
  if (!AssetUtility::Validate(key)) co_return Refusal(key, "Validation is failed!");
  co_return co_await LoadAndDescribe(key);
}

Task<Outcome> TryLoadAsset(AssetReference reference) {
  const std::string& key = reference.AssetGuid();
  if (!AssetReferenceIsValid(reference)) co_return Refusal(key, "Is not valid!");
  if (!Session::Service::TryGet<IResourcesService>()) co_return Refusal(key, "Service not available");
  co_return co_await LoadAndDescribe(key);
}

void ClearCache(const std::vector<std::string>& keys) {
  const auto service = Cast<ResourcesService>(Session::Service::Get<IResourcesService>());
  for (const auto& bundle : service->Package()->DependenciesOf(keys))
    if (const auto options = BundleRequestOptions::FromJson(bundle->Data); options.IsCached())
      BundleCache::Remove(options.BundleName);
}

}  // namespace Tidewell::ContentCatalogUtility
