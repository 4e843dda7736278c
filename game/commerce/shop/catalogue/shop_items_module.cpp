/*
 * Holds the shop's tabs while the town is loaded and keeps the marks of new entries in step with
 * purchases, gifts and level-ups. Initialization fills each tab and only then subscribes to the
 * messages. Each of these leads to UpdateShopItemsNovelty, which asks every tab, announces a
 * change and stores the marked uids in the profile. Look-ups by uid go through a separate pool,
 * which has to be prepared after the tabs are filled.
 */
#include "game/commerce/shop/catalogue/shop_items_module.h"

#include <algorithm>

#include "game/commerce/shop/catalogue/shop_configs.h"
#include "game/commerce/shop/shop_messages.h"
#include "game/core/collections/lists.h"
#include "game/core/session/session.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/economy/levels/level_unlocks.h"
#include "game/economy/levels/user_level_messages.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/services/ab_tests/ab_test_logic_service.h"
#include "game/services/ab_tests/updated_tutorial_ab_test_module.h"

namespace Tidewell {

ShopItemsModule::ShopItemsModule(const Ref<IShopItemsConfig>& shopItemsConfig, Ref<ILevelProvider> levelProvider)
    : _levelProvider(std::move(levelProvider)), _shopTabInfos(shopItemsConfig->CreateTabs()) {}

// The first call starts the work and later ones get the same task, so the tabs are not filled
// again and the messages are not subscribed to twice.
Task<> ShopItemsModule::OnInitialize() {
  if (!_initialization) _initialization = InitializeOnce();
  return *_initialization;
}

// A cohort of the updated tutorial sees, in each kind of tab, the entries of the first replacer for that kind in
// place of those with the same uids.
Task<> ShopItemsModule::InitializeOnce() {
  const auto abTests = Session::Service::TryGet<IAbTestLogicService>();
  const auto tutorial = abTests ? abTests->TryGetModule<IUpdatedTutorialAbTestModule>() : nullptr;
  // Walks a copy, because OnRelease may clear the member while a tab is being awaited.
  for (const auto& tab : std::vector(_shopTabInfos)) {
    ShopItemInfos replacements;
    if (tutorial) {
      const auto& replacers = tutorial->ShopItemsReplacers();
      const auto replacer = std::ranges::find_if(
          replacers, [&](const ShopItemsReplacer& candidate) { return candidate.GroupType() == tab->GroupType(); });
      // Without a replacer for this kind the list stays empty, and the tab is still initialized
      // with its own entries.
      if (replacer != replacers.end())
        replacements.assign(replacer->ShopItemInfos().begin(), replacer->ShopItemInfos().end());
    }
    co_await tab->Initialize(std::move(replacements));
  }
  // The provider is null if the module was released during the awaits above; the handlers need it
  // for Level().
  if (_levelProvider) Subscribe();
}

// A purchase passes no uids, so any entry may change its mark. An item received or given passes
// its own uid, so only that entry can become new, and it does so as just unlocked.
void ShopItemsModule::Subscribe() {
  using namespace Message::LocationItem;
  _subscriptions += Bought::Subscribe(this, [this] { UpdateShopItemsNovelty(); });
  _subscriptions += Received::Subscribe(
      this, [this](const Received& item) { UpdateShopItemsNovelty({item.LocationItemConfig->Uid()}); });
  _subscriptions += Given::Subscribe(this, [this](const Given& item) { UpdateShopItemsNovelty({item.Uid}); });
  _subscriptions += Message::UserLevel::Increased::Subscribe(this, &ShopItemsModule::OnLevelIncreased);
}

// The unlocked items' localization keys are matched against the entries' uids. If the level
// unlocks no location item, the list is empty, which the tabs read as no restriction.
void ShopItemsModule::OnLevelIncreased() {
  std::vector<std::string> uids;
  for (const auto& item : CastItems<LevelUpUnlockedLocationItemInfo>(_levelProvider->UnlockedItems()))
    uids.push_back(item->LocalizationKey());
  UpdateShopItemsNovelty(uids);
}

void ShopItemsModule::OnRelease() {
  _levelProvider = nullptr;
  _shopTabInfos.clear();
  _pool.clear();
  _subscriptions.Clear();
  _initialization.reset();
}

// Needs the level provider, so it must not be called after OnRelease.
int ShopItemsModule::Level() const { return _levelProvider->LevelCount(); }

int ShopItemsModule::NewShopItemTotalCount() const {
  int count = 0;
  for (const auto& tab : _shopTabInfos) count += tab->NewShopItemCount();
  return count;
}

// Walks the tabs rather than the pool, so it works before PreparePool. The first tab that has the
// uid wins, and Offset keeps its default.
std::optional<ShopFocusedItemInfo> ShopItemsModule::GetShopFocusedItemInfo(const std::string& locationItemUid) const {
  for (const auto& tab : _shopTabInfos)
    for (const auto& entry : tab->GetShopItemInfos())
      if (entry->ShopItemUid() == locationItemUid) return ShopFocusedItemInfo{locationItemUid, tab->ShopTabUid()};
  return std::nullopt;
}

std::optional<ShopFocusedItemInfo> ShopItemsModule::GetIsNewItem(const IShopTabInfo& shopTabInfo) const {
  const ShopItemInfos fresh = Where(shopTabInfo.GetShopItemInfos(), &IShopItemInfo::IsNew);
  if (fresh.empty()) return std::nullopt;
  // With A and B new and only B in storage, the answer is B; with neither in storage it is A, the
  // first.
  const auto stored = Find(fresh, [](const auto& entry) { return entry->FreeItemCount() > 0; });
  return ShopFocusedItemInfo{(stored ? stored : fresh.at(0))->ShopItemUid(), shopTabInfo.ShopTabUid()};
}

void ShopItemsModule::InitializeNovelty() {
  const auto uids = ProfileServiceUtility::GetModel<ILocationModel>()->NewShopItems();
  for (const auto& tab : _shopTabInfos) tab->InitializeNovelty(Level(), uids);
  // At the first level a full pass follows, so that entries open from the start can be marked
  // although no level-up has announced them.
  if (Level() <= 1) UpdateShopItemsNovelty();
}

void ShopItemsModule::UpdateShopItemsNovelty(const std::vector<std::string>& unlockedItemUids) {
  bool hasChanged = false;
  std::vector<std::string> uids;
  // The |= calls every tab even after one has changed. A short-circuiting || would leave the later
  // tabs' uids out of the list, and storing it would lose their marks.
  for (const auto& tab : _shopTabInfos) hasChanged |= tab->TryUpdateShopItemsNovelty(Level(), unlockedItemUids, uids);
  if (!hasChanged) return;
  Message::Other::ShopItemsNoveltyUpdated::Publish();
  ProfileServiceUtility::GetModel<ILocationModel>()->SetNewShopItems(uids);
}

// A snapshot of the tabs' entries, so it must run after they are initialized, or the pool stays
// empty. If two tabs share a uid, the later one's entry is kept.
void ShopItemsModule::PreparePool() {
  _pool.clear();
  for (const auto& tab : _shopTabInfos)
    for (const auto& entry : tab->GetShopItemInfos()) _pool[entry->ShopItemUid()] = entry;
}

// No value means that the pool has no such entry. An override of 3 gives 3 at every level; one of
// 0 or -1 leaves the limit to the player's level.
std::optional<int> ShopItemsModule::GetQuantityLimit(const std::string& uid) const {
  const Ref<IShopItemInfo> entry = GetShopItemInfo(uid);
  if (!entry) return std::nullopt;
  return entry->NeedOverrideUsageQuantity() ? entry->OverrideUsageQuantity() : entry->GetMaxItemQuantity(Level());
}

Ref<IShopItemInfo> ShopItemsModule::GetShopItemInfo(const std::string& uid) const {
  const auto found = _pool.find(uid);
  return found == _pool.end() ? nullptr : found->second;
}

}  // namespace Tidewell
