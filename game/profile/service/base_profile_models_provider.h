#pragma once

#include "game/core/providers/base_provider.h"
#include "game/profile/service/i_profile_service.h"

namespace Tidewell {

class ILocationModel;

// The run and release that all providers of profile models share.
class BaseProfileModelsProvider : public BaseProvider, public IProfileModelsProvider {
public:
  std::shared_ptr<void> FindModel(ModelCast cast) const override;

protected:
  Task<> OnRun() override;
  void OnRelease() override;

  virtual Task<> OnInitialize() { return {}; }
  virtual Task<> CreateModels() = 0;
  virtual Task<> OnModelsCreated() { return {}; }

  // These serve the player's own profile, unless they are overridden.
  virtual Task<> AddToContainer();
  virtual void RemoveFromContainer();
  virtual Task<Ref<IStateModel>> GetStateModel();
  virtual Task<Ref<ILocationModel>> GetActiveLocationModel() { return {}; }

  ModelList Models;
  Ref<IProfileService> ProfileService;
};

}  // namespace Tidewell
