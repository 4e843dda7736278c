#include "game/profile/service/base_profile_models_provider.h"

#include "base/diagnostics/errors.h"
#include "game/profile/state/damaged_farm_alert.h"
#include "game/profile/state/state_model.h"

namespace Tidewell {

Ref<IModel> BaseProfileModelsProvider::FindModel(ModelTest test) const {
  for (const auto& model : Models)
    if (test(*model)) return model;
  return nullptr;
}

Task<> BaseProfileModelsProvider::OnRun() {
  ProfileService = ProfileServiceUtility::Service();
  co_await OnInitialize();
  co_await AddToContainer();
  try {
    co_await CreateModels();
    co_await OnModelsCreated();
    co_await InitializeAll(Models);
  } catch (const FormatError& error) {
    // A part of the farm of another kind than its model reads, such as a number for the locations. Content is read
    // as assets, whose mistakes are ContentErrors and keep their own alert. Whatever the session writes after this
    // would go over the damaged part, so nothing more is saved.
    ProfileService->StopSaving();
    ShowDamagedFarmAlert(error.what());
    throw;
  }
}

void BaseProfileModelsProvider::OnRelease() {
  ReleaseAll(Models);
  Models.clear();
  if (ProfileService) RemoveFromContainer();
  ProfileService = nullptr;
}

Task<> BaseProfileModelsProvider::AddToContainer() { return ProfileService->AddProvider(this); }
void BaseProfileModelsProvider::RemoveFromContainer() { ProfileService->RemoveProvider(this); }

Task<Ref<IStateModel>> BaseProfileModelsProvider::GetStateModel() { co_return ProfileService->GetModel<IStateModel>(); }

}  // namespace Tidewell
