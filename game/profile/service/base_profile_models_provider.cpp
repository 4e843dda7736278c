/*
 * Runs a group of models in fixed steps: prepare, join the container, create, adjust, then
 * initialize. Release undoes this, and derived classes fill in the steps.
 */
#include "game/profile/service/base_profile_models_provider.h"

#include "game/profile/state/state_model.h"

namespace Tidewell {

std::shared_ptr<void> BaseProfileModelsProvider::FindModel(ModelCast cast) const {
  for (const auto& model : Models)
    if (auto found = cast(model)) return found;
  return nullptr;
}

Task<> BaseProfileModelsProvider::OnRun() {
  ProfileService = ProfileServiceUtility::Service();
  co_await OnInitialize();
  // The provider joins before its models exist, so until CreateModels fills the list this class's
  // search finds nothing.
  co_await AddToContainer();
  co_await CreateModels();
  co_await OnModelsCreated();
  co_await InitializeAll(Models);
}

void BaseProfileModelsProvider::OnRelease() {
  ReleaseAll(Models);
  Models.clear();
  // Must come before the service is dropped, as the default removal calls it; without a run there
  // is nothing to leave.
  if (ProfileService) RemoveFromContainer();
  ProfileService = nullptr;
}

Task<> BaseProfileModelsProvider::AddToContainer() { return ProfileService->AddProvider(this); }
void BaseProfileModelsProvider::RemoveFromContainer() { ProfileService->RemoveProvider(this); }

Task<Ref<IStateModel>> BaseProfileModelsProvider::GetStateModel() { co_return ProfileService->GetModel<IStateModel>(); }

}  // namespace Tidewell
