/*
 * Resolves the open location's config to a location model and answers lookups from that model
 * first, then from the base class. CreateModels keeps the location model and fills Models with its
 * nested models; OnModelsCreated has ProfileService migrate them. The config reference must be set
 * before that, since the location's uid is read from the loaded config.
 */
#include "game/location/config/location_config.h"
#include "game/location/config/location_config_holder.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/locations/locations_model.h"
#include "game/profile/service/base_profile_models_provider.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {

// Serves the model of the location that is open, and the models below it.
class ProfileModelsProvider final : public BaseProfileModelsProvider, public ILocationConfigHolder {
  const AssetReference& LocationConfigReference() const override { return _locationConfigAssetReference; }
  void SetLocationConfigReference(const AssetReference& reference) override {
    _locationConfigAssetReference = reference;
  }
  const std::type_info& GetConfigReferenceType() const override { return typeid(ILocationConfig); }

  std::shared_ptr<void> FindModel(ModelCast cast) const override {
    // Null until CreateModels has run and again after OnRelease; a lookup then goes straight to
    // the base class.
    if (_activeLocationModel)
      if (auto found = cast(_activeLocationModel)) return found;
    return BaseProfileModelsProvider::FindModel(cast);
  }

  Task<Ref<ILocationModel>> GetActiveLocationModel() override {
    const auto config = co_await Load<ILocationConfig>(_locationConfigAssetReference);
    // ILocationsModel is looked up through ProfileService, so whatever serves it has to be listed
    // there before this runs.
    co_return co_await ProfileService->GetModel<ILocationsModel>()->GetOrCreateLocationModel(config->Uid());
  }

  Task<> CreateModels() override {
    _activeLocationModel = co_await GetActiveLocationModel();
    Models = _activeLocationModel->CreateNestedModels();
  }

  Task<> OnModelsCreated() override {
    // The service passes itself as the container, so the migration can search the models of every
    // listed provider, not just the ones made here.
    ProfileService->UpdateMigration(ProfileService);
    if (_processCompensation) ProfileService->UpdateCompensationMigration(ProfileService);
    co_return;
  }

  void OnRelease() override {
    _activeLocationModel = nullptr;
    BaseProfileModelsProvider::OnRelease();
  }

  AssetReference _locationConfigAssetReference;
  bool _processCompensation = false;
  Ref<ILocationModel> _activeLocationModel;

  STORED(ProfileModelsProvider, BaseProvider, _locationConfigAssetReference, _processCompensation);
};

REGISTER_STORED(ProfileModelsProvider);

}  // namespace Tidewell
