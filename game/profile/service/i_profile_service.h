#pragma once

#include "game/core/services/i_service.h"
#include "game/profile/service/model_sources.h"

namespace Tidewell {

class IStateModel;

// A state's root model, and the pipe chain below it.
struct LoadedState {
  Ref<IStateModel> Model;
  Ref<IPipe> Pipe;
};

// Owns the player's state for the session. Every feature reaches its model through `GetModel<IFooModel>()`.
class IProfileService : public ServiceInterface<IProfileService>, public IModelsProviderContainer {
public:
  enum class Formatting { None, Indented };

  virtual const Ref<IPipe>& Pipe() const = 0;

  // The version of the last session, until the town has been entered; then the current one.
  virtual std::string PreviousSessionVersion() const = 0;

  // Builds the models of any state reply, such as another player's, and keeps nothing.
  virtual Task<LoadedState> MigrationCreateStateModel(Json reply) = 0;
  virtual void UpdateMigration(const Ref<IModelsProviderContainer>& container) = 0;
  virtual void UpdateCompensationMigration(const Ref<IModelsProviderContainer>& container) = 0;

  // The whole state as text. In a clone, texts that are whole numbers become numbers.
  std::string CloneState(Formatting formatting) const;
  std::string GetPlainState() const;

  int GetRawLevelCount() const;
};

namespace ProfileServiceUtility {

// The session's service, without waiting for it.
Ref<IProfileService> Service();

template <class T>
Ref<T> GetModel() {
  return Service()->GetModel<T>();
}

}  // namespace ProfileServiceUtility

}  // namespace Tidewell
