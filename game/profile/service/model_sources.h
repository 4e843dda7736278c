#pragma once

#include "game/core/providers/i_provider.h"
#include "game/profile/models/base_model.h"

namespace Tidewell {

// Hands out profile models by their interface.
class IModelSource : public virtual Object {
public:
  using ModelTest = bool (*)(const IModel&);

  // Null when there is no such model.
  template <class T>
  Ref<T> GetModel() const {
    return As<T>(FindModel([](const IModel& model) { return dynamic_cast<const T*>(&model) != nullptr; }));
  }

  virtual Ref<IModel> FindModel(ModelTest test) const = 0;
};

// Makes one group of models, and serves them through a container for as long as it runs.
class IProfileModelsProvider : public virtual IDataProvider, public IModelSource {};

// All the models of one player: those of the state itself, then those of each provider in the order of its arrival.
class IModelsProviderContainer : public IModelSource {
public:
  virtual Task<> AddProvider(Ref<IProfileModelsProvider> provider) = 0;
  virtual void RemoveProvider(const Ref<IProfileModelsProvider>& provider) = 0;
};

// The profile of another player, registered for the length of a visit.
class IPlayerProfileProvider : public LogicProviderInterface<IPlayerProfileProvider>, public IModelsProviderContainer {
public:
  virtual std::string UserId() const = 0;  // Of the player who is visited.
};

}  // namespace Tidewell
