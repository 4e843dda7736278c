#include "base/async/when.h"
#include "game/core/processes/base_process.h"
#include "game/services/audio/i_audio_service.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {

// A step of a start-up list: loads fixed configs, templates and clips into the content cache, so that the loads of
// later steps find them there.
class PreloadAssetReferences final : public BaseProcess {
  Task<> OnExecute(Ref<ProcessContext>) override {
    std::vector<Task<>> loads;
    for (const auto* references : {&_assetReferencesScriptableObjects, &_assetReferencesSceneObjects})
      for (const AssetReference& reference : *references)
        if (AssetReferenceIsValid(reference)) loads.push_back(Task<>(Load<Object>(reference)));
    for (const AssetReferenceAudioClip& clip : _assetReferenceAudioClips)
      if (AssetReferenceIsValid(clip)) loads.push_back(Task<>(Load<Object>(clip)));
    co_await WhenAll(std::move(loads));
  }

  std::vector<AssetReference> _assetReferencesScriptableObjects;
  std::vector<AssetReference> _assetReferencesSceneObjects;
  std::vector<AssetReferenceAudioClip> _assetReferenceAudioClips;

  STORED(PreloadAssetReferences, BaseProcess, _assetReferencesScriptableObjects, _assetReferencesSceneObjects,
         _assetReferenceAudioClips);
};

REGISTER_STORED(PreloadAssetReferences);

}  // namespace Tidewell
