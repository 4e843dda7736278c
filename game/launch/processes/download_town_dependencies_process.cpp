/*
 * Makes the town ready in a fixed order: it registers the shared catalog mapping, downloads what
 * the town and this player's profile call for, loads assets into memory, sets up Global, and
 * registers the basic skins. The keys to download are gathered in one set, so an asset that
 * several sources ask for is fetched once. Only the quest configs, started last, may still be
 * loading when the process ends.
 */
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "base/async/when.h"
#include "base/text/format.h"
#include "base/text/text.h"
#include "game/battle_pass/season/battle_pass_state_model.h"
#include "game/core/global/global.h"
#include "game/core/global/global_constants.h"
#include "game/core/log/log.h"
#include "game/core/processes/base_process.h"
#include "game/core/session/session.h"
#include "game/launch/global/global_config.h"
#include "game/location/config/global_features_config.h"
#include "game/narrative/quests/i_quests_model.h"
#include "game/narrative/quests/quest_configs.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/profile/items/i_location_items_model.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/locations/locations_model.h"
#include "game/profile/player/i_consumables_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/services/content/commands/asset_references.h"
#include "game/services/content/downloads/assets_dependencies_config.h"
#include "game/services/content/downloads/download_assets_dependencies_command.h"
#include "game/services/content/mapping/content_catalog_mapping.h"
#include "game/services/content/skins/skin_assets_module.h"
#include "game/services/content/skins/skin_configs.h"

namespace Tidewell {

// Downloads what this player's town needs, and then makes Global and the basic skins ready.
class DownloadTownDependenciesProcess final : public BaseProcess {
  using Keys = std::set<std::string>;

  Task<> OnExecute(Ref<ProcessContext>) override {
    // Comes before Download, which asks the resources service for guids by address.
    co_await RegisterSharedMapping();
    // The list only says what to fetch ahead: without it, or without the town in it, nothing is, and the game is made
    // ready all the same, where stopping here would leave every later step without Global.
    const auto dependencies = co_await TryLoad<AssetsDependenciesConfig>(_assetsDependenciesConfig);
    if (!dependencies)
      Log::Error("[LoadAssetsDependenciesConfig] by guid " + _assetsDependenciesConfig.AssetGuid() + " not found!");
    else if (const auto listed = dependencies->TryGetDependencies(Global::TOWN_LOCATION_UID))
      co_await Download({listed->begin(), listed->end()});
    else
      Log::Error(Format("Not found location id in dependencies: {}", Global::TOWN_LOCATION_UID));

    Log::Info("[DownloadTownDependenciesCommand] Load 'town' prepare");
    // Follows the download, whose keys include these same assets. When the download was skipped,
    // the loads run all the same.
    co_await PreloadAssetsInMemory();
    co_await InitializeGlobalConfig();
    // Reads through Global, so InitializeGlobalConfig must have finished by now.
    const Ref<SkinsConfig> skins = co_await Global::Config::LoadBasicSkinsConfig();
    co_await Resources()->SkinsModule()->Register({skins});
    // Not awaited: the quests are a head start, and the launch goes on while they load.
    PreloadQuests().Forget();
  }

  // The configs of the quests that the player has stored, so that the town restores them without waiting.
  Task<> PreloadQuests() const {
    const auto manager = co_await TryLoad<IQuestManagerConfig>(_townQuestsManager);
    const auto quests = ProfileServiceUtility::GetModel<IQuestsModel>();
    if (!manager || !quests) co_return;
    // The first listing of a quest counts.
    std::unordered_map<std::string, AssetReference> references;
    for (const auto& info : manager->QuestConfigReferenceInfos())
      references.try_emplace(info->QuestUid(), info->QuestConfigReference());
    // A stored quest that the manager does not list is passed over. The loaded object is not used
    // here, so the plain Object type is enough, and no load waits for the one before it.
    for (const auto& [questUid, stored] : quests->Entries())
      if (const auto reference = references.find(questUid); reference != references.end())
        Load<Object>(reference->second).Forget();
  }

  static Ref<IResourcesService> Resources() { return Session::Service::Get<IResourcesService>(); }

  Task<> RegisterSharedMapping() {
    // Loaded under the same release trigger as the root config in InitializeGlobalConfig.
    const auto mapping = co_await LoadByGuid<ContentCatalogMappingConfig>(
        _sharedMappingConfig, ErrorHandlingLevel::Medium, _globalReleaseTrigger);
    Log::Info(Format("[{0}] Shared mapping registration = '{1}'!", "DownloadTownDependenciesCommand",
                     mapping->RawMapping().Addresses.size()));
    Resources()->RegisterMapping(Global::SHARED_CATALOG_ID, mapping);
  }

  // Starts from the town's listed dependencies, taken by value because the set grows here. To them
  // it adds the assets to keep in memory, the kinds of items placed in the town, the consumables
  // owned there, the root config, and the descriptions of active locations and seasons.
  Task<> Download(Keys keys) {
    for (const AssetReference& asset : _preloadInMemoryAssets) keys.insert(asset.AssetGuid());
    // Moves over only the keys that the set does not have yet; duplicates stay behind in the
    // temporary and vanish with it.
    keys.merge(co_await LocationItemKeys());
    for (const auto& owned :
         ProfileServiceUtility::GetModel<IConsumablesModel>()->GetConsumables(Global::TOWN_LOCATION_UID))
      AddIfKnown(keys, "Consumables/" + owned.Uid);
    // InitializeGlobalConfig needs the root config, whether or not the town's own list names it.
    keys.insert(_globalConfig.AssetGuid());
    keys.merge(ActiveLocationKeys());

    Log::Info(Format("[{0}] Load '{1}' location dependencies = '{2}'!", "DownloadTownDependenciesCommand",
                     Global::TOWN_LOCATION_UID, keys.size()));
    co_await New<DownloadAssetsDependenciesCommand>(std::vector(keys.begin(), keys.end()))->Execute();
  }

  // Turns an address such as "Consumables/" plus a uid into its guid. An address that the service
  // does not know gives an empty guid and is left out, so an item without an asset of its own does
  // not spoil the download.
  static void AddIfKnown(Keys& keys, const std::string& address) {
    if (const std::string& guid = Resources()->GetGuidByKey(address); !guid.empty() && !keys.contains(guid))
      keys.insert(guid);
  }

  // A new player has no town yet.
  static Task<Keys> LocationItemKeys() {
    Keys keys;
    const auto town =
        ProfileServiceUtility::GetModel<ILocationsModel>()->TryGetLocationModel(Global::TOWN_LOCATION_UID);
    if (!town) co_return keys;
    const Ref<ILocationItemsModel> items = co_await town->GetLocationItemsModel();
    // A grown town has thousands of items of a few dozen kinds.
    std::unordered_set<std::string_view> kinds;
    // The second part of insert's result is true only the first time a kind is seen, so 5000 items
    // of 30 kinds cost 30 lookups. The set holds views and not copies, so the strings behind
    // MigratedUid must stay in place until the loop ends.
    for (const auto& item : items->LocationItemInfos())
      if (kinds.insert(item->MigratedUid()).second) AddIfKnown(keys, "LocationItems/" + item->MigratedUid());
    co_return keys;
  }

  // Unlike the keys from AddIfKnown, these are addresses, and they go to the download command as
  // they are. For example, a started location "map_3" adds "LocationDescriptions/map_3".
  static Keys ActiveLocationKeys() {
    Keys keys;
    for (const auto& location : ProfileServiceUtility::GetModel<ILocationsModel>()->LocationModels()) {
      const std::string& uid = location->Uid();
      // The town's dependencies are already in the caller's set, and a location with a blank
      // client version is not considered at all.
      if (uid == Global::TOWN_LOCATION_UID || IsBlank(location->ClientVersion())) continue;
      const bool isMap = uid.starts_with("map");
      // A uid that starts with "map" is judged by the location's own state, any other by the state
      // of its event. Only Idle, Started and Completed let the location through.
      const LocationState state = isMap ? location->GetLocationState() : location->EventState();
      if (state != LocationState::Idle && state != LocationState::Started && state != LocationState::Completed)
        continue;
      keys.insert("LocationDescriptions/" + uid);
      // Several underwater locations still add this key once, because the keys form a set.
      if (!isMap && uid.contains("underwater")) keys.insert(Global::UWW_CORE_LOCALIZATION_KEY);
    }
    // The open seasons of the battle pass.
    if (const auto seasons = ProfileServiceUtility::GetModel<IBattlePassStateModel>())
      for (const auto& [uid, record] : seasons->Entries())
        if (BattlePassStateKeys::IsSeasonKey(uid) && BattlePassStateKeys::IsOpen(record))
          keys.insert("LocationDescriptions/" + uid);
    return keys;
  }

  // Starts all the loads before waiting, so they run side by side, and the returned task is done
  // when they all are. Their release trigger is separate from the one for the configs.
  Task<> PreloadAssetsInMemory() const {
    std::vector<Task<>> loads;
    for (const AssetReference& asset : _preloadInMemoryAssets)
      loads.push_back(Resources()->LoadAsset(asset.AssetGuid(), ErrorHandlingLevel::Medium, _preloadReleaseTrigger));
    return WhenAll(loads);
  }

  Task<> InitializeGlobalConfig() {
    // The features are loaded with the Try form, so their absence does not stop the launch by
    // itself: Global::Initialize receives whatever came back. The root config is loaded with the
    // form that requires it.
    const auto features = co_await TryLoadAssetCommand<IGlobalFeaturesConfig>().Execute();
    const auto root =
        co_await LoadAssetCommand(_globalConfig, ErrorHandlingLevel::Medium, _globalReleaseTrigger).Execute();
    co_await Global::Initialize(Cast<GlobalConfig>(root), features);
  }

  // Used twice: Download adds these to its keys, and PreloadAssetsInMemory then loads them.
  std::vector<AssetReference> _preloadInMemoryAssets;
  AssetReference _assetsDependenciesConfig;
  AssetReference _sharedMappingConfig;
  AssetReference _globalConfig;
  std::string _preloadReleaseTrigger;
  std::string _globalReleaseTrigger;
  AssetReference _townQuestsManager;

  STORED(DownloadTownDependenciesProcess, BaseProcess, _preloadInMemoryAssets, _assetsDependenciesConfig,
         _sharedMappingConfig, _globalConfig, _preloadReleaseTrigger, _globalReleaseTrigger, _townQuestsManager);
};

REGISTER_STORED(DownloadTownDependenciesProcess);

}  // namespace Tidewell
