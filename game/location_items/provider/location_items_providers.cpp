/*
 * Supplies what sets the kinds of location apart: whose models are loaded, which first layout is
 * used, and what is added around the items. The shared base runs the loading and calls these
 * overrides along the way. The player's own locations read from the profile service, and the town
 * builds on that with a shop module. A visited location reads from a separate profile provider,
 * which has to be running before its models can be used.
 */
#include "game/commerce/shop/catalogue/shop_configs.h"
#include "game/commerce/shop/catalogue/shop_items_module.h"
#include "game/core/collections/lists.h"
#include "game/core/global/global.h"
#include "game/core/session/session.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/location/config/initial_location_data_config.h"
#include "game/location/config/location_config.h"
#include "game/location/config/location_config_holder.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location_items/decorators/state_decorator_config.h"
#include "game/location_items/provider/base_location_items_provider.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"

namespace Tidewell {

// The items of one of the player's own locations.
class LocationItemsProvider : public BaseLocationItemsProvider, public ILocationConfigHolder {
public:
  std::string UserId() const override { return ProfileServiceUtility::GetModel<IStateModel>()->CurrentId(); }

  const AssetReference& LocationConfigReference() const override { return _initialDataAssetReference; }
  // A reference set here takes precedence over the current map's until an unset one replaces it.
  void SetLocationConfigReference(const AssetReference& reference) override { _initialDataAssetReference = reference; }
  const std::type_info& GetConfigReferenceType() const override { return typeid(IInitialLocationDataConfig); }

private:
  // The profile service is itself the source of the models, so there is nothing to wait for.
  Task<Ref<IModelSource>> LoadModels() override { co_return ProfileServiceUtility::Service(); }

  // Tries the reference that was set, then the map whose uid the location's model names. If no map
  // has that uid, the answer is an empty reference. The map's reference is never written back to
  // the field, so a later change of map is still followed and only an explicit choice is stored.
  AssetReference InitialDataReference() const override {
    if (_initialDataAssetReference.IsSet()) return _initialDataAssetReference;
    const std::string mapUid = ProfileServiceUtility::GetModel<ILocationModel>()->MapUid();
    const auto map = Find(LocationUtility::Service()->GetLocationConfig()->Maps(),
                          [&](const Ref<ILocationMapConfig>& each) { return each->Uid() == mapUid; });
    return map ? map->InitialConfigReference() : AssetReference();
  }

  AssetReference _initialDataAssetReference;  // Without one, the current map's.

  STORED(LocationItemsProvider, BaseLocationItemsProvider, _initialDataAssetReference);
};

// The town's items, with the shop that sells them.
class TownLocationItemsProvider final : public LocationItemsProvider {
  Task<std::vector<Ref<ILogicModule>>> CreateModules() override {
    const Ref<IShopItemsConfig> config = co_await Global::Config::LoadShopItemsConfig();
    // The shop takes both the config and the level provider, so it can only be built once both
    // waits are over.
    const auto shop = New<ShopItemsModule>(config, co_await Session::Provider::RunAndGet<IUserLevelProvider>());
    co_await shop->Initialize();
    // Comes after the awaited initialization, so the pool is prepared on a shop that has finished
    // setting up.
    shop->PreparePool();
    co_return {shop};
  }

  // Counts on the shop that CreateModules returned: the result of the lookup is used without a
  // test, so a subclass or a change that drops that module must drop this call too.
  void OnItemsCreated() override { TryGetModule<IShopItemsModule>()->InitializeNovelty(); }

  STORED(TownLocationItemsProvider, LocationItemsProvider);
};

// The items of a player who is being visited.
class PlayerLocationItemsProvider final : public BaseLocationItemsProvider {
public:
  // Has an answer only after LoadModels has filled the field.
  std::string UserId() const override { return _playerProfileProvider->UserId(); }

private:
  Task<Ref<IModelSource>> LoadModels() override {
    // Runs the provider if need be and keeps it, because the user's id is read from it later as
    // well.
    _playerProfileProvider = co_await Session::Provider::RunAndGet<IPlayerProfileProvider>();
    co_return _playerProfileProvider;
  }

  // Unlike the player's own locations, a visited one has no fallback to a map: the stored
  // reference is the only source.
  AssetReference InitialDataReference() const override { return _initialDataAssetReference; }
  Ref<IDecoratorConfig> DefaultDecorator() const override { return _config->DecoratorConfig(); }

  Ref<PlayerLocationItemManagerConfig> _config;
  AssetReference _initialDataAssetReference;
  // Left out of the stored fields below, since it belongs to the running session and is fetched
  // anew by LoadModels.
  Ref<IPlayerProfileProvider> _playerProfileProvider;

  STORED(PlayerLocationItemsProvider, BaseLocationItemsProvider, _config, _initialDataAssetReference);
};

REGISTER_STORED(LocationItemsProvider);
REGISTER_STORED(TownLocationItemsProvider);
REGISTER_STORED(PlayerLocationItemsProvider);

}  // namespace Tidewell
