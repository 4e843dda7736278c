/*
 * Chooses content keys from the player's map and level and hands them to the module that the
 * provider owns. The base class initialises the module when it runs and releases it at the end, so
 * a derived OnRun that loads awaits the base first, and a derived OnRelease calls it last. The
 * leveled provider chooses once at the start and again when the level changes, and
 * _loadedResourceKeys keeps the start's keys out of the later choices. The location provider opts
 * out of all this.
 */
#include <algorithm>
#include <set>

#include "base/async/when.h"
#include "base/text/format.h"
#include "game/core/collections/lists.h"
#include "game/core/global/global.h"
#include "game/core/providers/base_provider.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_config.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/profile/items/i_location_items_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/services/content/commands/load_commands.h"
#include "game/services/content/loadable/loadable_resource_module.h"

namespace Tidewell {

// Decides which content to fetch for this player; its module does the fetching.
class BaseLoadableResourceProvider : public BaseProvider, public IDataProvider {
protected:
  Task<> OnRun() override { return _loadableResourceModule->Initialize(); }
  void OnRelease() override { _loadableResourceModule->Release(); }

  Task<> LoadBackground(ResourceKeys keys) const { return _loadableResourceModule->LoadBackground(std::move(keys)); }

  // Counts towards the loading bar.
  Task<> LoadForeground(ResourceKeys keys) {
    return _loadableResourceModule->LoadForeground(
        std::move(keys), Bind(this, &BaseLoadableResourceProvider::UpdateDownloadingProgress));
  }

private:
  Ref<ILoadableResourceModule> _loadableResourceModule;

  STORED(BaseLoadableResourceProvider, BaseProvider, _loadableResourceModule);
};

// The configs of everything that stands on the player's map.
class StateLoadableResourceProvider final : public BaseLoadableResourceProvider {
  Task<> OnRun() override {
    co_await BaseLoadableResourceProvider::OnRun();
    // A set, because several items on the map can share one uid, and its config is needed once.
    std::set<std::string> keys;
    for (const auto& item : ProfileServiceUtility::GetModel<ILocationItemsModel>()->LocationItemInfos())
      keys.insert(Format("{}/{}", AssetUtility::LOCATION_ITEM_PREFIX, item->MigratedUid()));
    co_await LoadForeground({keys.begin(), keys.end()});
  }

  STORED(StateLoadableResourceProvider, BaseLoadableResourceProvider);
};

// With levels 5 and 8, a player who starts at level 6 gets the content in the background, and one
// who starts at level 9 gets it in the foreground.
struct LeveledResourceLoadingRule {
  int _backgroundLoadLevel = 0;
  int _foregroundLoadLevel = 0;
  std::vector<AssetReference> _resourceReferences;

  STORED_RECORD(_backgroundLoadLevel, _foregroundLoadLevel, _resourceReferences);
};

// Content that a level unlocks: quietly while the player nears it, and during the loading once it is due.
class LeveledLoadableResourceProvider final : public BaseLoadableResourceProvider {
  Task<> OnRun() override {
    co_await BaseLoadableResourceProvider::OnRun();
    const int level = Session::Provider::Get<IUserLevelProvider>()->LevelCount();
    const ResourceKeys near = NewKeys(
        [&](const auto& rule) { return rule._backgroundLoadLevel <= level && level < rule._foregroundLoadLevel; });
    const ResourceKeys due = NewKeys([&](const auto& rule) { return rule._foregroundLoadLevel < level; });
    // Both downloads run at the same time; keys are recorded as loaded and level changes are
    // followed only once both have ended.
    co_await WhenAll(std::vector{LoadBackground(near), LoadForeground(due)});

    _loadedResourceKeys.insert(near.begin(), near.end());
    _loadedResourceKeys.insert(due.begin(), due.end());
    _levelChanges =
        Message::Other::UpdateConsumables::Subscribe(this, &LeveledLoadableResourceProvider::OnConsumablesChanged);
  }

  void OnRelease() override {
    // Ended first, so that no level change can ask a released module for content.
    _levelChanges = {};
    BaseLoadableResourceProvider::OnRelease();
  }

  void OnConsumablesChanged(const Message::Other::UpdateConsumables& message) const {
    // The player's level is itself a consumable, and its count is the new level; changes to other
    // goods are passed over.
    for (const auto& change : message.Consumables)
      if (change.Config->Uid() == Global::Config::Consumable::GetLevelConfig()->Uid())
        UpdateResources(change.CurrentCount).Forget();
  }

  // Takes in rules past their foreground level as well: after the start, content comes in the
  // background. Keys fetched here are not recorded, so the next level change asks for them again.
  Task<> UpdateResources(int level) const {
    return LoadBackground(NewKeys([&](const auto& rule) { return rule._backgroundLoadLevel <= level; }));
  }

  // Keeps the order of the rules and gives a key once, without those recorded at the start. If a
  // is recorded, rules with a, b and b, c give b, c.
  ResourceKeys NewKeys(const std::function<bool(const LeveledResourceLoadingRule&)>& applies) const {
    ResourceKeys keys;
    for (const LeveledResourceLoadingRule& rule : _resourceLoadingRules) {
      if (!applies(rule)) continue;
      for (const AssetReference& reference : rule._resourceReferences) {
        const std::string& key = reference.AssetGuid();
        if (!_loadedResourceKeys.contains(key) && !Contains(keys, key)) keys.push_back(key);
      }
    }
    return keys;
  }

  std::vector<LeveledResourceLoadingRule> _resourceLoadingRules;
  std::set<std::string> _loadedResourceKeys;
  Subscription _levelChanges;

  STORED(LeveledLoadableResourceProvider, BaseLoadableResourceProvider, _resourceLoadingRules);
};

// A location's content is fetched when it is entered, so there is nothing to do ahead.
class LocationDataLoadableResourceProvider final : public BaseLoadableResourceProvider {
  // Neither run nor release reaches the base, so this provider does not initialise its module and
  // has nothing to release; the two overrides belong together.
  Task<> OnRun() override { return {}; }
  void OnRelease() override {}

  std::string _locationUid;
  AssetReference _locationReferences;

  STORED(LocationDataLoadableResourceProvider, BaseLoadableResourceProvider, _locationUid, _locationReferences);
};

REGISTER_STORED(BaseLoadableResourceProvider);
REGISTER_STORED(StateLoadableResourceProvider);
REGISTER_STORED(LeveledLoadableResourceProvider);
REGISTER_STORED(LocationDataLoadableResourceProvider);

}  // namespace Tidewell
