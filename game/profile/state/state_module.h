#pragma once

#include "game/profile/service/i_profile_service.h"

namespace Tidewell {

class IMigrationModule;

class IStateModule : public virtual ILogicModule {
public:
  virtual Task<LoadedState> CreateStateModel(Json response) = 0;
};

// Turns a reply of the state server into a state model and its pipe chain.
class StateModule final : public BaseLogicModule, public IStateModule {
public:
  explicit StateModule(Ref<IMigrationModule> migrationModule) : _migrationModule(std::move(migrationModule)) {}

  // The part of the reply that is in the models' own layout already, if there is one. Changes to it are not saved.
  static const Json* TryGetEngineTable(const Json& response);

  Task<LoadedState> CreateStateModel(Json response) override;

private:
  Ref<IPipe> CreatePipe(Json response) const;

  Ref<IMigrationModule> _migrationModule;
};

}  // namespace Tidewell
