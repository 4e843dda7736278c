/*
 * Turns a uid into a content address, by a fixed folder or a pattern, and hands it to the generic
 * load, try-load or release command that each struct derives from. The derived structs add a
 * constructor and nothing else, so loading, conversion to T and failure stay the work of the base.
 * Callers choose by what an unknown address should mean: a failed task, a null config, or a
 * FoundConfig that tells an unknown address from an asset of another type.
 */
#pragma once

#include <optional>

#include "game/services/content/commands/load_commands.h"

// The commands that make a config's address from its uid.
namespace Tidewell {

class ILocationConfig;
class ProcessesConfig;

// `IsValid` says that the address is known; `Config` is still null when the asset there is no T.
template <class T>
struct FoundConfig {
  bool IsValid = false;
  Ref<T> Config;
};

template <class T>
class TryFindConfigCommand {
public:
  explicit TryFindConfigCommand(std::string address, std::string releaseTrigger = {})
      : _address(std::move(address)), _releaseTrigger(std::move(releaseTrigger)) {}

  // Takes the command by value, so the coroutine keeps its own address and trigger even when
  // Execute is called on a temporary.
  Task<FoundConfig<T>> Execute(this TryFindConfigCommand self) {
    // Checked before the load, because LoadConfigCommand fails its task for an unknown key. The
    // empty result has IsValid false and a null Config.
    if (!AssetUtility::Validate(self._address)) co_return {};
    // A load that fails for a known address still throws here; IsValid speaks of the address and
    // not of the load.
    co_return {true, co_await LoadConfigCommand<T>(self._address, self._releaseTrigger).Execute()};
  }

private:
  std::string _address;
  std::string _releaseTrigger;
};

template <class T = ILocationConfig>
struct LoadLocationConfigCommand : LoadConfigCommand<T> {
  // The uid "harbor" gives the address "Locations/harbor".
  explicit LoadLocationConfigCommand(const std::string& locationUid)
      : LoadConfigCommand<T>("Locations/" + locationUid) {}
};

template <class T = ILocationConfig>
struct TryLoadLocationConfigCommand : TryFindConfigCommand<T> {
  explicit TryLoadLocationConfigCommand(const std::string& locationUid, const std::string& releaseTrigger = {})
      : TryFindConfigCommand<T>("Locations/" + locationUid, releaseTrigger) {}
};

template <class T>
struct LoadLocationItemConfigCommand : LoadConfigCommand<T> {
  explicit LoadLocationItemConfigCommand(const std::string& locationItemUid)
      : LoadConfigCommand<T>("LocationItems/" + locationItemUid) {}
};

template <class T>
struct TryLoadLocationItemConfigCommand : TryFindConfigCommand<T> {
  explicit TryLoadLocationItemConfigCommand(const std::string& locationItemUid)
      : TryFindConfigCommand<T>("LocationItems/" + locationItemUid) {}
};

// Answers a plain Ref, unlike the two commands above that answer a FoundConfig, so null may mean
// an unknown address or an asset of another type.
template <class T>
struct TryLoadLocationDescriptionConfigCommand : TryLoadConfigCommand<T> {
  explicit TryLoadLocationDescriptionConfigCommand(const std::string& locationUid,
                                                   const std::string& releaseTrigger = {})
      : TryLoadConfigCommand<T>("LocationDescriptions/" + locationUid, releaseTrigger) {}
};

template <class T>
struct LoadContractConfigCommand : LoadConfigCommand<T> {
  explicit LoadContractConfigCommand(const std::string& contractUid)
      : LoadConfigCommand<T>("Contracts/" + contractUid) {}
};

template <class T>
struct TryLoadContractConfigCommand : TryLoadConfigCommand<T> {
  explicit TryLoadContractConfigCommand(const std::string& contractUid)
      : TryLoadConfigCommand<T>("Contracts/" + contractUid) {}
};

template <class T>
struct LoadFeatureConfigCommand : LoadConfigCommand<T> {
  explicit LoadFeatureConfigCommand(const std::string& featureUid, const std::string& releaseTrigger = {})
      : LoadConfigCommand<T>("Features/" + featureUid, releaseTrigger) {}
};

template <class T>
struct LoadAutoItemConfigCommand : LoadConfigCommand<T> {
  explicit LoadAutoItemConfigCommand(const std::string& autoItemUid)
      : LoadConfigCommand<T>("AutoItems/" + autoItemUid) {}
};

// The load and the release below both take their address from here, which keeps them on the same
// key.
std::string LocationLoadingProcessAddress(const std::string& locationUid);

struct LoadLocationLoadingProcessConfigCommand : LoadConfigCommand<ProcessesConfig> {
  explicit LoadLocationLoadingProcessConfigCommand(const std::string& locationUid,
                                                   const std::string& releaseTrigger = {})
      : LoadConfigCommand(LocationLoadingProcessAddress(locationUid), releaseTrigger) {}
};

struct ReleaseLocationLoadingProcessConfigCommand : ReleaseAssetCommand {
  explicit ReleaseLocationLoadingProcessConfigCommand(const std::string& locationUid)
      : ReleaseAssetCommand(LocationLoadingProcessAddress(locationUid)) {}
};

}  // namespace Tidewell
