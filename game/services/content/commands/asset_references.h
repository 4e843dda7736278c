#pragma once

#include "game/services/content/commands/load_commands.h"

// Short ways to load what an AssetReference names: `co_await Load<ShopConfig>(_shopReference)`.
namespace Tidewell {

bool AssetReferenceIsValid(const AssetReference& reference);

// The keys of those that are valid, for GetAssets.
std::vector<AssetUid> ValidAssets(const std::vector<AssetReference>& references);

namespace AssetLoading {

Task<Ref<Object>> LoadByGuid(const AssetReference& reference, ErrorHandlingLevel level,
                             const std::string& releaseTrigger);

}  // namespace AssetLoading

// An asset of another type is an InvalidCastError.
template <class T>
Task<Ref<T>> Load(AssetReference reference, std::string releaseTrigger = {}) {
  co_return Cast<T>(co_await AssetLoading::Load(reference.AssetGuid(), releaseTrigger));
}

template <class T>
Task<Ref<T>> LoadConfig(const AssetReference& reference) {
  return Load<T>(reference);
}

// The same past skins and mappings.
template <class T>
Task<Ref<T>> LoadByGuid(AssetReference reference, ErrorHandlingLevel level, std::string releaseTrigger = {}) {
  co_return Cast<T>(co_await AssetLoading::LoadByGuid(reference, level, releaseTrigger));
}

// Null for a reference that is empty or unknown.
template <class T>
Task<Ref<T>> TryLoad(const AssetReference& reference, const std::string& releaseTrigger = {}) {
  if (!AssetReferenceIsValid(reference)) return {};
  return TryLoadAssetCommand<T>(reference.AssetGuid(), releaseTrigger).Execute();
}

Task<Ref<SceneObject>> CustomInstantiate(const AssetReference& reference, const Ref<SceneObject>& parent,
                                         bool worldPositionStays = false, const std::string& releaseTrigger = {});

}  // namespace Tidewell
