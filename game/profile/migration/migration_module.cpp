/*
 * Sets up what a migration pipe needs and takes compensated items off a player's map.
 * Initialization loads the placeholder item config, builds the model and the tree of nodes, and
 * then listens for loaded item configs, which are handed to the model. For a location,
 * UpdateLocationSettings first gives the model its uid matches, and UpdateCompensationMigration
 * then uses them to find the items to take away. There is one model for the whole module, so its
 * matches are those of the last container passed to UpdateLocationSettings.
 */
#include "game/profile/migration/migration_module.h"

#include "game/core/global/global_constants.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/profile/compensation/compensation_config.h"
#include "game/profile/compensation/compensation_model.h"
#include "game/profile/items/i_location_items_model.h"
#include "game/profile/items/removed_location_items_model.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/migration/check_fb_login_migration_command.h"
#include "game/profile/migration/location_item_uid_migration_config.h"
#include "game/profile/migration/migration_model.h"
#include "game/profile/migration/skip_migration_uids_config.h"
#include "game/profile/migration/structure/migration_structure_config.h"
#include "game/profile/service/model_sources.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {

class MigrationModule final : public BaseLogicModule, public IMigrationModule {
  Ref<IModelNodeProvider> RootProvider() const override { return _rootProvider; }
  Ref<IMigrationModel> GetMigrationModel() const override { return _migrationModel; }

  Task<> OnInitialize() override {
    const auto dummyConfig = co_await Load<BaseLocationItemConfig>(_defaultLocationItemDummyConfigReference);
    _migrationModel = New<MigrationModel>(dummyConfig, _skipMigrationUidsConfig);
    _rootProvider = TreeElement::ListToTree(_migrationStructureConfig->TreeElements());
    // This may be null, in which case UpdateCompensationMigration does nothing.
    _compensationConfig = co_await TryLoadAssetCommand<ICompensationConfig>().Execute();
    // Subscribed last, because OnConfigLoaded uses the model without a null check.
    _configLoaded = Message::LocationItem::Config::Loaded::Subscribe(this, &MigrationModule::OnConfigLoaded);
  }

  void OnRelease() override {
    // The subscription goes first, so that no message reaches OnConfigLoaded once the model is
    // gone.
    _configLoaded.Reset();
    _migrationModel = nullptr;
    _rootProvider = nullptr;
    _compensationConfig = nullptr;
  }

  void OnConfigLoaded(const Message::LocationItem::Config::Loaded& message) {
    _migrationModel->TryRegister(message.LocationItemConfig);
  }

  void UpdateLocationSettings(const Ref<IModelsProviderContainer>& container) override {
    const bool isTown = container->GetModel<ILocationModel>()->Uid() == Global::TOWN_LOCATION_UID;
    // Outside the town the expedition-only pairs count too. The matches are replaced before
    // compensation runs, since that looks up its uids through MatchUid.
    _migrationModel->LocationItemUidMatches = _uidMigrationConfig->GetUidMatches(!isTown);
    UpdateCompensationMigration(container);
  }

  void UpdateCompensationMigration(const Ref<IModelsProviderContainer>& container) override {
    const auto items = container->GetModel<ILocationItemsModel>();
    // A container that is also a player profile provider is left untouched, as is one without an
    // items model.
    if (!_compensationConfig || !items || Is<IPlayerProfileProvider>(container)) return;

    for (const auto& item : items->LocationItemInfos()) {
      const std::string uid = _migrationModel->MatchUid(item->Uid());
      if (uid.empty() || !_compensationConfig->Contains(uid)) continue;
      // Compensation goes by the current uid and is added once for each item, so two items of one
      // uid make two calls. The removal goes by item id.
      container->GetModel<ICompensationModel>()->Add(uid);
      container->GetModel<IRemovedLocationItemsModel>()->Add(item->ItemId());
      items->RemoveLocationItemModel(item->ItemId());
    }
  }

  Task<> CheckAuthMigrations(Ref<IStateModel> stateModel) override {
    return CheckFbLoginMigrationCommand(std::move(stateModel)).Execute();
  }

  Ref<MigrationStructureConfig> _migrationStructureConfig;
  Ref<LocationItemUidMigrationConfig> _uidMigrationConfig;
  Ref<ISkipMigrationUidsConfig> _skipMigrationUidsConfig;
  AssetReference _defaultLocationItemDummyConfigReference;

  Ref<ICompensationConfig> _compensationConfig;
  Ref<IModelNodeProvider> _rootProvider;
  Ref<MigrationModel> _migrationModel;
  Subscription _configLoaded;

  STORED(MigrationModule, Object, _migrationStructureConfig, _uidMigrationConfig, _skipMigrationUidsConfig,
         _defaultLocationItemDummyConfigReference);
};

REGISTER_STORED(MigrationModule);

}  // namespace Tidewell
