#pragma once

#include <optional>
#include <string>

#include "base/async/task.h"
#include "base/stored/asset_reference.h"

// Everyone includes this file, so it only declares the features' types.
namespace Tidewell {

enum class LocationType;
class BankConsumableOffersConfig;
class IBankBalanceConfig;
class IBankItemsConfig;
class DummyLocationItemConfig;
class ConsumablesToLocationConfig;
class IConsumableConfig;
class IGlobalFeaturesConfig;
class ILocationConfig;
class IShopItemsConfig;
class InGameSkinsConfig;
class BotStateConfig;
class ItemConsumableConfig;
class ItemConsumableKind;
class KindConfig;
class MultipleMigrationPathsConfig;
class NeighborhoodConfig;
class PopupsConfig;
class ProcessesConfig;
class SceneObject;
class SkinsConfig;
class Sprite;
class StorageConsumableConfig;
class StorageKind;
class TokenConsumableConfig;
struct AbTestsConsumablesContainer;
struct GlobalConfig;

// The game-wide configuration of the running session. The accessors work from Initialize to Release.
namespace Global {

// Only the first call counts.
Task<> Initialize(Ref<GlobalConfig> globalConfig, Ref<IGlobalFeaturesConfig> globalFeaturesConfig);
void Release();
bool IsInitialized();

namespace Config {

AssetReference FlyingUiTextReference();
Ref<SceneObject> ItemDownloadingView();
Ref<IGlobalFeaturesConfig> FeaturesConfig();
Ref<ILocationConfig> TownLocation();
AbTestsConsumablesContainer GetAbTestsConsumablesContainer();
Ref<DummyLocationItemConfig> GetDummyLocationItemConfig();
// The two-way map between old and new consumable and location uids.
Ref<MultipleMigrationPathsConfig> ConsumablesMigrationPathsConfigPath();

Task<Ref<ProcessesConfig>> LoadUserLocationProcessesConfig();
Task<Ref<BotStateConfig>> LoadBotStateConfig();
Task<Ref<SkinsConfig>> LoadBasicSkinsConfig();
Task<Ref<IShopItemsConfig>> LoadShopItemsConfig();
Task<Ref<InGameSkinsConfig>> LoadInGameSkinsConfig();
Task<Ref<ConsumablesToLocationConfig>> LoadConsumablesToLocationConfig();
Task<Ref<BankConsumableOffersConfig>> LoadBankConsumableOffersConfig();
Task<Ref<IBankItemsConfig>> LoadBankItemsConfig();
Task<Ref<IBankBalanceConfig>> LoadBankBalanceConfig();

namespace Consumable {

inline constexpr char LEGACY_COINS[] = "coins";
inline constexpr char LEGACY_EXP[] = "exp";

Ref<IConsumableConfig> GetLevelConfig();
Ref<ItemConsumableConfig> GetExperienceConfig();
Ref<ItemConsumableConfig> GetCoinConfig();
Ref<ItemConsumableConfig> GetDiamondConfig();
Ref<ItemConsumableConfig> GetEnergyConfig();
Ref<ItemConsumableConfig> GetOxygenConfig();
Ref<ItemConsumableConfig> GetLocationDynamiteConfig();

Task<Ref<TokenConsumableConfig>> LoadTokenConfig();
Task<Ref<ItemConsumableConfig>> LoadKeyConfig();
Task<Ref<ItemConsumableConfig>> LoadLocationDynamiteConfig();
Task<Ref<ItemConsumableConfig>> LoadRegattaTokenItemConsumableConfig();
Task<Ref<ItemConsumableConfig>> LoadPiggyBankDiamondConfig();
Task<Ref<StorageConsumableConfig>> LoadStorageConsumableConfig();

}  // namespace Consumable

namespace Kind {

StorageKind ProductsStorage();
StorageKind SiloStorage();
StorageKind BackpackStorage();
StorageKind AnyStorage();
StorageKind InvisibleStorage();
Task<Ref<KindConfig>> LoadStorageKindConfig();

ItemConsumableKind Crop();
ItemConsumableKind ExpeditionItemKind();
ItemConsumableKind OreItemKind();
ItemConsumableKind BoosterKind();

}  // namespace Kind

namespace Ui {
Task<Ref<PopupsConfig>> LoadPopupsConfig();
}  // namespace Ui

namespace Manager {
// Kept until the "global" release.
Task<Ref<NeighborhoodConfig>> LoadNeighborhoodConfig();
}  // namespace Manager

namespace Avatars {

Ref<Sprite> NonFacebookUser();

}  // namespace Avatars

// The game's page in the store; empty when there is none.
const std::string& StoreLink();

namespace Location {

// Only permanent expeditions are known by their uid alone.
std::optional<LocationType> TryDetermineLocationType(const std::string& locationUid);

}  // namespace Location
}  // namespace Config
}  // namespace Global
}  // namespace Tidewell
