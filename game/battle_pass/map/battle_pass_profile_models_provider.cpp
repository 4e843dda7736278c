/*
 * Supplies the profile with the models behind the season's map. CreateModels builds a location
 * model from the running season's config and takes its nested models as Models; FindModel then
 * asks that location model before the base's lookup. Joining the container depends on a season
 * running, and _added remembers the outcome so that removal mirrors it.
 */
#include "game/battle_pass/map/battle_pass_location_config.h"
#include "game/battle_pass/map/i_battle_pass_location_module.h"
#include "game/core/log/log.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/locations/locations_model.h"
#include "game/profile/service/base_profile_models_provider.h"

namespace Tidewell {

// Serves the location model of the running season's map and the models below it, while the map is open.
class BattlePassProfileModelsProvider final : public BaseProfileModelsProvider {
  std::shared_ptr<void> FindModel(ModelCast cast) const override {
    if (_activeLocationModel)
      if (auto found = cast(_activeLocationModel)) return found;
    return BaseProfileModelsProvider::FindModel(cast);
  }

  // With no running season the profile's container is left as it was.
  Task<> AddToContainer() override {
    // Remembered rather than asked again on removal, since the season may end in between and the
    // models added must still be taken out.
    _added = HasSeason();
    if (_added) co_await BaseProfileModelsProvider::AddToContainer();
  }

  void RemoveFromContainer() override {
    // Clearing the flag as it is read makes a second removal do nothing.
    if (std::exchange(_added, false)) BaseProfileModelsProvider::RemoveFromContainer();
  }

  // A module alone is not enough: its config may still be null, and the location uid comes from
  // there.
  static bool HasSeason() {
    const auto module = BattlePassLocation::ActiveModule();
    return module && module->LocationEventConfig();
  }

  Task<Ref<ILocationModel>> GetActiveLocationModel() override {
    const auto module = BattlePassLocation::ActiveModule();
    const auto config = module ? module->LocationEventConfig() : nullptr;
    if (!config) co_return nullptr;
    co_return co_await ProfileService->GetModel<ILocationsModel>()->CreateFakeLocationModel(
        config->BattlePassLocationUid());
  }

  Task<> CreateModels() override {
    co_await GetStateModel();
    _activeLocationModel = co_await GetActiveLocationModel();
    // The season can be gone by now even if AddToContainer saw one. Models is then left as it was,
    // and OnModelsCreated skips the migration.
    if (!_activeLocationModel) {
      Log::Error("BattlePassProfileModelsProvider: no battle pass season runs, so its map has no models.");
      co_return;
    }
    Models = _activeLocationModel->CreateNestedModels();
  }

  Task<> OnModelsCreated() override {
    if (_activeLocationModel) ProfileService->UpdateMigration(ProfileService);
    co_return;
  }

  void OnRelease() override {
    _activeLocationModel = nullptr;
    BaseProfileModelsProvider::OnRelease();
  }

  Ref<ILocationModel> _activeLocationModel;
  bool _added = false;

  STORED(BattlePassProfileModelsProvider, BaseProvider);
};

REGISTER_STORED(BattlePassProfileModelsProvider);

}  // namespace Tidewell
