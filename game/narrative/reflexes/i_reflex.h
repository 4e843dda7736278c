#pragma once

#include <string>
#include <vector>

#include "base/events/event.h"
#include "game/core/configs/base_config.h"
#include "game/core/providers/i_provider.h"
#include "game/core/providers/provider_container.h"
#include "game/core/services/i_service.h"
#include "game/narrative/nodes/node.h"

namespace Tidewell {

// A standing script: whenever it is fired and its conditions hold, its actions run.
class IReflex : public virtual INode {
public:
  // Told after each run of its actions.
  virtual Event<>& OnRun() = 0;
  virtual const std::string& Uid() const = 0;
  // Fires it now, whatever its triggers do.
  virtual void Trigger() = 0;
  // Whether its conditions hold now.
  virtual Task<bool> Check() = 0;
};

class IReflexConfig : public virtual IConfig {
public:
  virtual std::string ReflexUid() const = 0;
  // A copy, not initialised.
  virtual Ref<IReflex> CreateReflex() const = 0;
};

class IReflexDataProvider : public virtual IDataProvider {
public:
  virtual const std::vector<Ref<IReflex>>& Reflexes() const = 0;
};

// The reflexes of every registered set, for lookups by uid.
class IReflexService : public ServiceInterface<IReflexService>, public IProviderContainer<IReflexDataProvider> {
public:
  virtual std::vector<Ref<IReflex>> Reflexes() const = 0;
};

// Runs reflexes that come with a location's config, such as an event's start reflex.
class IReflexLaunchProvider : public LogicProviderInterface<IReflexLaunchProvider> {
public:
  virtual void Launch(const Ref<IReflex>& reflex, bool trigger) = 0;
  virtual void Launch(const std::vector<Ref<IReflex>>& reflexes, bool trigger) = 0;
  // Every launched reflex of the same uid.
  virtual void Stop(const Ref<IReflex>& reflex) = 0;
  virtual void Stop(const std::vector<Ref<IReflex>>& reflexes) = 0;
};

}  // namespace Tidewell
