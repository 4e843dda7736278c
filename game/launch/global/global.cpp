/*
 * Hands the root config's contents to the rest of the game through plain accessors. A single
 * engine module holds the root and the features config; Initialize fills it, and Release empties
 * it. Some accessors return what the root already holds, while others start a load from an asset
 * reference and have to be awaited. Apart from the features config and the initialized test, the
 * accessors need the root to be set.
 */
#include "game/core/global/global.h"

#include "engine/loop/engine.h"
#include "game/commerce/bank/configs/bank_consumable_offers_config.h"
#include "game/commerce/bank/configs/bank_items_config.h"
#include "game/commerce/shop/catalogue/shop_configs.h"
#include "game/core/global/global_constants.h"
#include "game/core/processes/processes_config.h"
#include "game/economy/consumables/configs/consumables_to_location_config.h"
#include "game/economy/skins/in_game_skins_config.h"
#include "game/economy/storage/storage_configs.h"
#include "game/launch/global/global_config.h"
#include "game/location/config/location_config.h"
#include "game/location_items/configs/kind_config.h"
#include "game/services/content/commands/asset_references.h"
#include "game/services/content/skins/skin_configs.h"
#include "game/social/clans/neighborhood_config.h"
#include "game/social/people/bot_state_config.h"
#include "game/ui/framework/queue/popups_config.h"

namespace Tidewell::Global {
namespace {

struct Registry final : EngineModule {
  // Assigning an empty registry drops both references together, and a field added later is reset
  // with them. Initialize can then fill it anew.
  void Stop() override { *this = {}; }

  Ref<GlobalConfig> Root;
  Ref<IGlobalFeaturesConfig> Features;
};

// Call it between Initialize and Release only: the root is dereferenced without a test. The
// reference is good for as long as the registry keeps the config, so the accessors use it at once
// and do not store it.
const GlobalConfig& Root() { return *Engine::Module<Registry>().Root; }

}  // namespace

// The first call decides. A later one, until Release, ignores its arguments and gets a finished
// task at once, even if the first call's preloading is still under way.
Task<> Initialize(Ref<GlobalConfig> globalConfig, Ref<IGlobalFeaturesConfig> globalFeaturesConfig) {
  Registry& registry = Engine::Module<Registry>();
  if (registry.Root) return {};
  // Set before the preload begins, so accessors used during it already find the root. The
  // reference is copied rather than moved because the last line still needs it.
  registry.Root = globalConfig;
  registry.Features = std::move(globalFeaturesConfig);
  return globalConfig->PreloadAndSet();
}

void Release() { Engine::Module<Registry>().Stop(); }
// Tells that a root is held, not that its preloading has finished; for that, await the task from
// Initialize.
bool IsInitialized() { return bool(Engine::Module<Registry>().Root); }

AssetReference Config::FlyingUiTextReference() { return Root()._flyingUiTextReference; }
Ref<SceneObject> Config::ItemDownloadingView() { return Root()._itemDownloadingView; }
// Reads the registry directly instead of going through Root(), so before Initialize it gives an
// empty reference where its neighbours must not be called.
Ref<IGlobalFeaturesConfig> Config::FeaturesConfig() { return Engine::Module<Registry>().Features; }
AbTestsConsumablesContainer Config::GetAbTestsConsumablesContainer() { return Root()._abTestsConsumablesContainer; }

// This loader passes the global release trigger, as several below do; the others leave that
// argument to the default of Load.
Task<Ref<PopupsConfig>> Config::Ui::LoadPopupsConfig() {
  return Load<PopupsConfig>(Root()._popupsConfigReference, GLOBAL_RELEASE_TRIGGER);
}

Task<Ref<NeighborhoodConfig>> Config::Manager::LoadNeighborhoodConfig() {
  return Load<NeighborhoodConfig>(Root()._neighborhoodConfigReference, GLOBAL_RELEASE_TRIGGER);
}

// The town's config is held by the root itself, so it is there without an await, unlike the
// configs reached through a reference.
Ref<ILocationConfig> Config::TownLocation() { return Root()._townLocationConfig; }
Ref<DummyLocationItemConfig> Config::GetDummyLocationItemConfig() { return Root()._dummyLocationItemConfig; }
Ref<MultipleMigrationPathsConfig> Config::ConsumablesMigrationPathsConfigPath() {
  return Root()._consumablesMigrationPathsConfigPath;
}

// No release trigger is given here. The choice is made config by config, so check it when copying
// one of these loaders for a new config.
Task<Ref<ProcessesConfig>> Config::LoadUserLocationProcessesConfig() {
  return Load<ProcessesConfig>(Root()._loadUserLocationProcessesConfigReference);
}

Task<Ref<BotStateConfig>> Config::LoadBotStateConfig() {
  return Load<BotStateConfig>(Root()._botStateConfigReference, GLOBAL_RELEASE_TRIGGER);
}

Task<Ref<BankConsumableOffersConfig>> Config::LoadBankConsumableOffersConfig() {
  return Load<BankConsumableOffersConfig>(Root()._bankConsumableOffersConfigReference);
}

// Loaded by its interface, as the balance and shop configs below are, so callers do not depend on
// the concrete type.
Task<Ref<IBankItemsConfig>> Config::LoadBankItemsConfig() {
  return Load<IBankItemsConfig>(Root()._bankItemsConfigReference);
}

Task<Ref<IBankBalanceConfig>> Config::LoadBankBalanceConfig() {
  return Load<IBankBalanceConfig>(Root()._bankBalanceConfigReference);
}

Task<Ref<IShopItemsConfig>> Config::LoadShopItemsConfig() {
  return Load<IShopItemsConfig>(Root()._shopItemsConfigReference, GLOBAL_RELEASE_TRIGGER);
}

// The names differ here: the in-game skins come from the reference for location item skins, while
// the basic skins below have a reference of their own.
Task<Ref<InGameSkinsConfig>> Config::LoadInGameSkinsConfig() {
  return Load<InGameSkinsConfig>(Root()._locationItemsSkinsConfigReference, GLOBAL_RELEASE_TRIGGER);
}

Task<Ref<SkinsConfig>> Config::LoadBasicSkinsConfig() {
  return Load<SkinsConfig>(Root()._locationBasicSkinsConfigReference, GLOBAL_RELEASE_TRIGGER);
}

Task<Ref<ConsumablesToLocationConfig>> Config::LoadConsumablesToLocationConfig() {
  return Load<ConsumablesToLocationConfig>(Root()._consumablesToLocationConfigReference, GLOBAL_RELEASE_TRIGGER);
}

// The level comes as the general consumable interface, while the accessors after it return item
// consumables; code that needs an item config cannot take this one.
Ref<IConsumableConfig> Config::Consumable::GetLevelConfig() { return Root()._levelItemConsumableConfig; }
Ref<ItemConsumableConfig> Config::Consumable::GetExperienceConfig() { return Root()._experienceItemConsumableConfig; }
Ref<ItemConsumableConfig> Config::Consumable::GetCoinConfig() { return Root()._coinItemConsumableConfig; }
Ref<ItemConsumableConfig> Config::Consumable::GetDiamondConfig() { return Root()._diamondItemConsumableConfig; }
Ref<ItemConsumableConfig> Config::Consumable::GetEnergyConfig() { return Root()._energyItemConsumableConfig; }
Ref<ItemConsumableConfig> Config::Consumable::GetOxygenConfig() { return Root()._oxygenItemConsumableConfig; }
// Returns the config held by the root at once. LoadLocationDynamiteConfig goes through a separate
// reference field, so a change to one field does not reach the other.
Ref<ItemConsumableConfig> Config::Consumable::GetLocationDynamiteConfig() {
  return Root()._locationDynamiteItemConsumableConfig;
}

// The token has a config type of its own, whereas the regatta token below is loaded as an ordinary
// item consumable.
Task<Ref<TokenConsumableConfig>> Config::Consumable::LoadTokenConfig() {
  return Load<TokenConsumableConfig>(Root()._tokenItemConsumableConfigReference);
}

Task<Ref<ItemConsumableConfig>> Config::Consumable::LoadKeyConfig() {
  return Load<ItemConsumableConfig>(Root()._keyItemConsumableConfigReference);
}

// The awaited counterpart of GetLocationDynamiteConfig, for callers that can wait for a load.
Task<Ref<ItemConsumableConfig>> Config::Consumable::LoadLocationDynamiteConfig() {
  return Load<ItemConsumableConfig>(Root()._locationDynamiteConsumableConfigReference);
}

Task<Ref<ItemConsumableConfig>> Config::Consumable::LoadRegattaTokenItemConsumableConfig() {
  return Load<ItemConsumableConfig>(Root()._regattaTokenItemConsumableConfigReference, GLOBAL_RELEASE_TRIGGER);
}

Task<Ref<ItemConsumableConfig>> Config::Consumable::LoadPiggyBankDiamondConfig() {
  return Load<ItemConsumableConfig>(Root()._piggyBankDiamondItemConsumableConfigReference, GLOBAL_RELEASE_TRIGGER);
}

// Kinds are returned by value, so a caller may keep one after the root has been released.
ItemConsumableKind Config::Kind::Crop() { return Root()._crop; }
ItemConsumableKind Config::Kind::ExpeditionItemKind() { return Root()._expeditionItemKind; }
ItemConsumableKind Config::Kind::OreItemKind() { return Root()._ore; }
ItemConsumableKind Config::Kind::BoosterKind() { return Root()._boosterKind; }

// Belongs to the consumable group although it stands among the kinds; the loader after it returns
// a kind config and not a consumable.
Task<Ref<StorageConsumableConfig>> Config::Consumable::LoadStorageConsumableConfig() {
  return Load<StorageConsumableConfig>(Root()._storageConsumableConfigReference);
}

Task<Ref<KindConfig>> Config::Kind::LoadStorageKindConfig() {
  return Load<KindConfig>(Root()._storageKindConfigReference);
}

// These storage kinds are values read from the root and need no load, unlike the storage kind
// config above.
StorageKind Config::Kind::ProductsStorage() { return Root()._productsStorage; }
StorageKind Config::Kind::SiloStorage() { return Root()._siloStorage; }
StorageKind Config::Kind::BackpackStorage() { return Root()._backpackStorage; }
StorageKind Config::Kind::AnyStorage() { return Root()._anyStorage; }
StorageKind Config::Kind::InvisibleStorage() { return Root()._invisibleStorage; }

Ref<Sprite> Config::Avatars::NonFacebookUser() { return Root()._nonFacebookUser; }
// Returns a reference, not a copy: the string belongs to the root config, so a caller who needs it
// beyond Release has to copy it.
const std::string& Config::StoreLink() { return Root()._storeLink; }

// The root config does the deciding. The result may be empty, so callers need a branch for a uid
// without a known type.
std::optional<LocationType> Config::Location::TryDetermineLocationType(const std::string& locationUid) {
  return Root().TryDetermineLocationType(locationUid);
}

}  // namespace Tidewell::Global
