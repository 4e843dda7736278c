#pragma once

#include "base/async/task.h"
#include "game/core/configs/base_config.h"

namespace Tidewell {

class IBoosterConfig;

// The catalogue of all boosters. In a look-up, an empty kind or uid matches any, and the first match decides.
class BoostersContainerConfig final : public BaseConfig {
public:
  // Null when there is no match, or it is no T.
  template <class T>
  Task<Ref<T>> TryGetConfig(std::string kind, std::string uid) const {
    co_return As<T>(co_await LoadFirstMatch(kind, uid));
  }

  // The same, but logged unless the kind is retired.
  template <class T>
  Task<Ref<T>> GetConfig(std::string kind, std::string uid) const {
    const Ref<T> config = co_await TryGetConfig<T>(kind, uid);
    if (!config) ReportMissing(kind, uid);
    co_return config;
  }

  bool IsSkippedBooster(const std::string& kind) const;

  std::vector<std::string> Validate() const;

private:
  struct BoosterInfo {
    std::string _uid;
    std::string _kind;
    AssetReference _configReference;

    STORED_RECORD(_uid, _kind, _configReference);
  };

  Task<Ref<Object>> LoadFirstMatch(const std::string& kind, const std::string& uid) const;
  void ReportMissing(const std::string& kind, const std::string& uid) const;

  std::vector<BoosterInfo> _boosters;
  std::vector<std::string> _skipBoosterUIDs;  // The kinds that are retired.

  STORED(BoostersContainerConfig, BaseConfig, _boosters, _skipBoosterUIDs);
};

}  // namespace Tidewell
