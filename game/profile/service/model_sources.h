#pragma once

#include "game/core/providers/i_provider.h"
#include "game/profile/models/base_model.h"

namespace Tidewell {

// Hands out profile models by their interface.
class IModelSource : public virtual Object {
public:
  // The model as one interface, or null when it is not of it. The model's owners own the answer.
  using ModelCast = std::shared_ptr<void> (*)(const Ref<IModel>&);

  // Null when there is no such model.
  template <class T>
  Ref<T> GetModel() const {
    return Ref<T>(std::static_pointer_cast<T>(FindModel(&CastModel<T>)));
  }

  // What `cast` makes of the first model that is of its interface.
  virtual std::shared_ptr<void> FindModel(ModelCast cast) const = 0;

private:
  template <class T>
  static std::shared_ptr<void> CastModel(const Ref<IModel>& model) {
    T* const cast = dynamic_cast<T*>(model.Get());
    return cast ? std::shared_ptr<void>(model.Shared(), cast) : nullptr;
  }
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
  // A visit to the tutorial's bot shows only the farm that its content stores: the town's first items go.
  virtual void UpdateBot() = 0;
};

}  // namespace Tidewell
