#pragma once

#include "game/core/providers/logic_module.h"

namespace Tidewell {

class IMigrationModel;
class IModelNodeProvider;
class IModelsProviderContainer;
class IStateModel;

// All that a migration pipe needs besides the document, and the checks that follow the load of a state.
class IMigrationModule : public virtual ILogicModule {
public:
  virtual Ref<IModelNodeProvider> RootProvider() const = 0;
  virtual Ref<IMigrationModel> GetMigrationModel() const = 0;

  // Chooses the uid matches for the container's location, and goes on as UpdateCompensationMigration.
  virtual void UpdateLocationSettings(const Ref<IModelsProviderContainer>& container) = 0;

  // Takes the items that are paid for instead of migrated off the player's own map.
  virtual void UpdateCompensationMigration(const Ref<IModelsProviderContainer>& container) = 0;

  // Cancelled when it has had to log the player out.
  virtual Task<> CheckAuthMigrations(Ref<IStateModel> stateModel) = 0;
};

}  // namespace Tidewell
