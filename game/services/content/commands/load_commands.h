#pragma once

#include <string>
#include <vector>

#include "game/core/configs/asset_uid.h"
#include "game/services/content/i_resources_service.h"

// How features load assets. An unknown key fails a Load command, and gives a TryLoad command nothing; an asset that is
// no T is null for both. A key may be given as an address or as an AssetReference.
namespace Tidewell {

class SceneObject;

namespace AssetUtility {

inline constexpr char LOCATION_ITEM_PREFIX[] = "LocationItems";
inline constexpr char CONSUMABLE_PREFIX[] = "Consumables";
inline constexpr char PROCESSES_CONFIG_PREFIX[] = "Process/LoadLocation_{0}";
inline constexpr char LOCATION_TEMPLATE[] = "Locations/{0}";

// Whether the content service knows the key.
bool Validate(const std::string& key);

}  // namespace AssetUtility

// What the commands do whatever their T is.
namespace AssetLoading {

Task<Ref<Object>> Start(const std::string& key, ErrorHandlingLevel level, const std::string& releaseTrigger);
Task<Ref<Object>> Announce(Task<Ref<Object>> load);
Task<Ref<Object>> Load(std::string key, std::string releaseTrigger);
Task<Ref<Object>> TryLoad(std::string key, std::string releaseTrigger);
Task<Ref<Object>> TryLoadPart(std::string key, std::string releaseTrigger, bool (*fits)(const Object&));
Task<std::vector<Ref<Object>>> LoadAll(std::vector<std::string> keys, ErrorHandlingLevel level,
                                       std::string releaseTrigger);

}  // namespace AssetLoading

// The load starts with the command, whose constructor throws for an unknown key.
template <class T = Object>
class LoadAssetCommand {
public:
  LoadAssetCommand(const AssetUid& key, ErrorHandlingLevel errorHandlingLevel, const std::string& releaseTrigger = {})
      : _assetLoadingTask(AssetLoading::Start(key.Key, errorHandlingLevel, releaseTrigger)) {}

  Task<Ref<T>> Execute() const { return ResultAs<T>(AssetLoading::Announce(_assetLoadingTask)); }

private:
  Task<Ref<Object>> _assetLoadingTask;
};

// All at the same time; the results are in the order of the keys.
template <class T = Object>
class LoadAssetsCommand {
public:
  LoadAssetsCommand(std::vector<std::string> keys, ErrorHandlingLevel errorHandlingLevel,
                    std::string releaseTrigger = {})
      : _keys(std::move(keys)), _errorHandlingLevel(errorHandlingLevel), _releaseTrigger(std::move(releaseTrigger)) {}

  Task<std::vector<Ref<T>>> Execute(this LoadAssetsCommand self) {
    std::vector<Ref<T>> assets;
    for (const auto& asset : co_await AssetLoading::LoadAll(self._keys, self._errorHandlingLevel, self._releaseTrigger))
      assets.push_back(As<T>(asset));
    co_return assets;
  }

private:
  std::vector<std::string> _keys;
  ErrorHandlingLevel _errorHandlingLevel;
  std::string _releaseTrigger;
};

template <class T>
class LoadConfigCommand {
public:
  explicit LoadConfigCommand(const AssetUid& key, std::string releaseTrigger = {})
      : _key(key.Key), _releaseTrigger(std::move(releaseTrigger)) {}

  Task<Ref<T>> Execute() const { return ResultAs<T>(AssetLoading::Load(_key, _releaseTrigger)); }

private:
  std::string _key;
  std::string _releaseTrigger;
};

template <class T>
class TryLoadConfigCommand {
public:
  explicit TryLoadConfigCommand(const AssetUid& key, std::string releaseTrigger = {})
      : _key(key.Key), _releaseTrigger(std::move(releaseTrigger)) {}

  Task<Ref<T>> Execute() const { return ResultAs<T>(AssetLoading::TryLoad(_key, _releaseTrigger)); }

private:
  std::string _key;
  std::string _releaseTrigger;
};

// Without a name, the address is T's own name. Of a template it answers the component that is a T.
template <class T>
class TryLoadAssetCommand {
public:
  explicit TryLoadAssetCommand(std::string name = {}, std::string releaseTrigger = {})
      : _name(IsBlank(name) ? TypeNameOf<T>() : std::move(name)), _releaseTrigger(std::move(releaseTrigger)) {}

  Task<Ref<T>> Execute() const {
    const auto fits = [](const Object& object) { return dynamic_cast<const T*>(&object) != nullptr; };
    return ResultAs<T>(AssetLoading::TryLoadPart(_name, _releaseTrigger, fits));
  }

private:
  std::string _name;
  std::string _releaseTrigger;
};

// A copy of a template, which belongs to the caller.
class InstantiateAssetCommand {
public:
  InstantiateAssetCommand(AssetReference assetReference, Ref<SceneObject> parent, bool worldPositionStays = false,
                          std::string releaseTrigger = {});

  Task<Ref<SceneObject>> Execute(this InstantiateAssetCommand self);

private:
  AssetReference _assetReference;
  Ref<SceneObject> _parent;
  bool _worldPositionStays;
  std::string _releaseTrigger;
};

class LoadSceneCommand {
public:
  explicit LoadSceneCommand(AssetReference assetReference, LoadSceneMode loadSceneMode = LoadSceneMode::Single,
                            bool activateOnLoad = true)
      : _assetReference(std::move(assetReference)), _loadSceneMode(loadSceneMode), _activateOnLoad(activateOnLoad) {}

  Task<Ref<SceneInstance>> Execute() const;

private:
  AssetReference _assetReference;
  LoadSceneMode _loadSceneMode;
  bool _activateOnLoad;
};

class ReleaseAssetCommand {
public:
  explicit ReleaseAssetCommand(const AssetUid& key) : _key(key.Key) {}

  Task<> Execute() const;

private:
  std::string _key;
};

class ReleaseAssetsCommand {
public:
  explicit ReleaseAssetsCommand(std::string releaseTrigger) : _releaseTrigger(std::move(releaseTrigger)) {}

  Task<> Execute() const;

private:
  std::string _releaseTrigger;
};

class RegisterAbTestGuidsCommand {
public:
  explicit RegisterAbTestGuidsCommand(GuidReplacements guidReplacements)
      : _guidReplacements(std::move(guidReplacements)) {}

  Task<> Execute() const;

private:
  GuidReplacements _guidReplacements;
};

}  // namespace Tidewell
