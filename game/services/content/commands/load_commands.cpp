/*
 * Carries the load, release and scene commands to the session's content service, and publishes the
 * location item configs that loads bring in. A single config load passes from Start, which asks
 * the service, to Announce, which publishes, while Load turns an exception from Start into a
 * failed task. TryLoad puts a key check before Load, and TryLoadPart picks a part out of what
 * TryLoad found. LoadAll starts its loads directly and publishes once for the whole batch.
 */
#include "game/services/content/commands/load_commands.h"

#include "base/async/task_source.h"
#include "base/async/when.h"
#include "engine/assets/template_builder.h"
#include "game/core/collections/lists.h"
#include "game/core/session/session.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/item/location_item_messages.h"

namespace Tidewell {
namespace {

Ref<IResourcesService> ContentService() { return Session::Service::Get<IResourcesService>(); }

void AnnounceLoaded(const Ref<Object>& asset) {
  if (const auto config = As<BaseLocationItemConfig>(asset)) Message::LocationItem::Config::Loaded::Publish(config);
}

// Takes over the task by value for the length of the wait. A failed load throws at the await, so
// nothing is announced for it.
Task<Ref<Object>> AnnounceWhenLoaded(Task<Ref<Object>> load) {
  const Ref<Object> asset = co_await load;
  AnnounceLoaded(asset);
  co_return asset;
}

}  // namespace

// An unknown key is recognised by its empty guid.
bool AssetUtility::Validate(const std::string& key) { return !ContentService()->GetGuidByKey(key).empty(); }

Task<Ref<Object>> AssetLoading::Start(const std::string& key, ErrorHandlingLevel level,
                                      const std::string& releaseTrigger) {
  return ContentService()->LoadAsset(key, level, releaseTrigger);
}

// Most loads find their asset loaded already, and are told of it with the load itself.
Task<Ref<Object>> AssetLoading::Announce(Task<Ref<Object>> load) {
  // Only a load that has already succeeded has a result to read at once. One that is running or
  // has failed goes through the coroutine, which passes a failure on in its task.
  if (!load.IsSucceeded()) return AnnounceWhenLoaded(std::move(load));
  AnnounceLoaded(load.Result());
  return load;
}

// An unknown key fails the load, as any other failure does.
Task<Ref<Object>> AssetLoading::Load(std::string key, std::string releaseTrigger) {
  // Load is no coroutine, so without this catch an exception from Start would hit the caller
  // directly instead of arriving through the task.
  try {
    return Announce(Start(key, ErrorHandlingLevel::Low, releaseTrigger));
  } catch (...) {
    const TaskSource<Ref<Object>> failed;
    failed.Fail(std::current_exception());
    return failed.GetTask();
  }
}

Task<Ref<Object>> AssetLoading::TryLoad(std::string key, std::string releaseTrigger) {
  // This check makes an unknown key null instead of a failure. A known key whose load fails still
  // fails.
  if (!AssetUtility::Validate(key)) co_return nullptr;
  co_return co_await Load(key, releaseTrigger);
}

Task<Ref<Object>> AssetLoading::TryLoadPart(std::string key, std::string releaseTrigger, bool (*fits)(const Object&)) {
  const Ref<Object> asset = co_await TryLoad(key, releaseTrigger);
  const auto object = As<SceneObject>(asset);
  // Only a scene object is searched for a part; another asset comes back as it is.
  co_return object ? TemplateBuilder::PartThatFits(object, fits) : asset;
}

Task<std::vector<Ref<Object>>> AssetLoading::LoadAll(std::vector<std::string> keys, ErrorHandlingLevel level,
                                                     std::string releaseTrigger) {
  std::vector<Task<Ref<Object>>> loads;
  // Every load is started before the first wait, so they overlap instead of queuing.
  for (const std::string& key : keys) loads.push_back(Start(key, level, releaseTrigger));
  const std::vector<Ref<Object>> assets = co_await WhenAll(loads);
  // Start does not announce, so this one message takes the place of a Loaded message for each
  // config.
  Message::LocationItem::Config::LoadedMany::Publish(CastItems<BaseLocationItemConfig>(assets));
  co_return assets;
}

InstantiateAssetCommand::InstantiateAssetCommand(AssetReference assetReference, Ref<SceneObject> parent,
                                                 bool worldPositionStays, std::string releaseTrigger)
    : _assetReference(std::move(assetReference)),
      _parent(std::move(parent)),
      _worldPositionStays(worldPositionStays),
      _releaseTrigger(std::move(releaseTrigger)) {}

Task<Ref<SceneObject>> InstantiateAssetCommand::Execute(this InstantiateAssetCommand self) {
  const auto original =
      co_await LoadAssetCommand<SceneObject>(self._assetReference, ErrorHandlingLevel::Low, self._releaseTrigger)
          .Execute();
  const auto copy =
      original->Instantiate(self._parent, self._worldPositionStays ? KeepWorldPose::Yes : KeepWorldPose::No);
  copy->SetName(original->Name());
  co_return copy;
}

Task<Ref<SceneInstance>> LoadSceneCommand::Execute() const {
  return ContentService()->LoadScene(_assetReference, ErrorHandlingLevel::Medium, _loadSceneMode, _activateOnLoad);
}

Task<> ReleaseAssetCommand::Execute() const {
  ContentService()->ReleaseAsset(_key);
  return {};
}

Task<> ReleaseAssetsCommand::Execute() const {
  ContentService()->ReleaseAssets(_releaseTrigger);
  return {};
}

Task<> RegisterAbTestGuidsCommand::Execute() const {
  ContentService()->RegisterAbTestGuids(_guidReplacements);
  return {};
}

}  // namespace Tidewell
