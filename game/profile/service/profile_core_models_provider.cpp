#include "game/profile/migration/structure/multiple_migration_paths_config.h"
#include "game/profile/player/consumables_model.h"
#include "game/profile/service/base_profile_models_provider.h"
#include "game/profile/state/state_model.h"

namespace Tidewell {

// Serves the models at the root of the state, and gives a state that has never had it its first migration.
class ProfileCoreModelsProvider final : public BaseProfileModelsProvider {
  Task<> CreateModels() override { Models = (co_await GetStateModel())->CreateNestedModels(); }

  Task<> OnModelsCreated() override {
    GetModel<ConsumablesModel>()->FillCache(*_multipleMigrationPathsConfig);

    const Ref<IStateModel> state = co_await GetStateModel();
    if (state->MigrationCompleted()) co_return;

    std::vector<Task<>> migrations;
    for (const auto& model : Models) migrations.push_back(model->InitializeFirstTimeMigration());
    co_await WhenAll(std::move(migrations));
    co_await state->InitializeFirstTimeMigration();
    state->SetMigrationCompleted(true);
  }

  Ref<MultipleMigrationPathsConfig> _multipleMigrationPathsConfig;

  STORED(ProfileCoreModelsProvider, BaseProvider, _multipleMigrationPathsConfig);
};

REGISTER_STORED(ProfileCoreModelsProvider);

}  // namespace Tidewell
