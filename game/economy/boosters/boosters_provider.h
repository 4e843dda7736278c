#pragma once

#include "base/time/time_span.h"
#include "game/core/providers/i_provider.h"
#include "game/economy/boosters/boosters_container_config.h"

namespace Tidewell {

class IBoosterModule;

// Starts and ends the temporary boosters, and counts the others. Features use it through the booster commands.
class IBoostersProvider : public LogicProviderInterface<IBoostersProvider> {
public:
  template <class T>
  Task<Ref<T>> GetBoosterConfig(const std::string& uid, const std::string& kind = {}) const {
    return Catalogue()->GetConfig<T>(kind, uid);
  }

  template <class T>
  Task<Ref<T>> TryGetBoosterConfig(const std::string& uid, const std::string& kind = {}) const {
    return Catalogue()->TryGetConfig<T>(kind, uid);
  }

  // The player's count of a countable booster, in the current location or else the town.
  Task<int> GetConsumablesCount(std::string uid) const;

  virtual Task<> AddBoosters(std::string uid, int count, std::string from) = 0;
  virtual Task<bool> TryConsumeBoosters(std::string uid, int count, std::string spendReason) = 0;

  virtual Task<> ActivateBooster(std::string uid, std::string source, std::optional<TimeSpan> overrideDuration) = 0;
  virtual Task<Ref<IBoosterModule>> GetTrackerModule(std::string kind) = 0;
  virtual Task<> DeactivateAll() = 0;

protected:
  virtual const Ref<BoostersContainerConfig>& Catalogue() const = 0;
};

}  // namespace Tidewell
