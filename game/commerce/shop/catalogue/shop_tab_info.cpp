/*
 * Builds the list of entries that a tab offers and tracks which of them are new. Initialize has to
 * come first, since the novelty methods walk the list it makes. InitializeNovelty then restores
 * saved marks, and later updates drop those that no longer hold before looking for further ones.
 * The mark itself sits in the entry, while the tab keeps a list of the marked entries.
 */
#include "game/commerce/shop/catalogue/shop_tab_info.h"

#include "engine/render/sprite.h"
#include "game/commerce/shop/catalogue/shop_configs.h"
#include "game/core/collections/lists.h"
#include "game/core/session/session.h"
#include "game/services/content/commands/asset_references.h"
#include "game/services/localization/i_localization_service.h"

namespace Tidewell {

Task<> ShopTabInfo::Initialize(ShopItemInfos replacements) {
  _newShopItems.clear();
  // Starting again from the stored entries keeps a repeated run from doubling the additional ones
  // or retaining old replacements.
  _updatedShopItems.assign(_shopItemInfos.begin(), _shopItemInfos.end());
  // Appended before the replacements are applied, so that these entries can be replaced too.
  if (AssetReferenceIsValid(_additionalItems)) co_await AppendAdditionalItems();
  for (auto& entry : _updatedShopItems) {
    const auto replacement =
        Find(replacements, [&](const auto& other) { return other->ShopItemUid() == entry->ShopItemUid(); });
    if (replacement) entry = replacement;
    // Applies to the replacement where there is one, so that no mark from earlier use remains on
    // it.
    entry->ResetNovelty();
  }
}

Task<> ShopTabInfo::AppendAdditionalItems() {
  const auto group = co_await Load<IShopGroupItemsConfig>(_additionalItems);
  AddRange(_updatedShopItems, group->ShopItems());
  // The group may bring its own texts. Their loading is not awaited, so the tab can be ready
  // before they are.
  if (const auto texts = As<ILocalizationPackReferenceConfig>(group);
      texts && AssetReferenceIsValid(texts->LocalizationPack()))
    Session::Service::Get<ILocalizationService>()->AddLocales(texts->LocalizationPack()).Forget();
}

// A tab that shows no novelty takes no mark back either: no update would ever take it away again.
void ShopTabInfo::InitializeNovelty(int level, const std::vector<std::string>& newShopItemUids) {
  if (!_showItemNovelty) return;
  for (const auto& entry : _updatedShopItems) {
    if (!Contains(newShopItemUids, entry->ShopItemUid())) continue;
    entry->UpdateShopItemNovelty(level, true);
    _newShopItems.push_back(entry);
  }
}

bool ShopTabInfo::TryUpdateShopItemsNovelty(int level, const std::vector<std::string>& unlockedItemUids,
                                            std::vector<std::string>& newItemUids) {
  if (!_showItemNovelty) return false;

  // An unlock is told only once, so it must not be lost to a pass that also removes something.
  const bool hasRemoved = TryRemoveObsoleteShopItems(level);
  // Without uids, a removal ends the pass and new entries wait for a later call. With uids, adding
  // runs even after a removal. The last term reports the removal when nothing was added.
  const bool hasChanged =
      (hasRemoved && unlockedItemUids.empty()) || TryAddNewShopItems(level, unlockedItemUids) || hasRemoved;
  // Lists every marked entry, not just those added now, because the caller stores the list as a
  // whole.
  for (const auto& entry : _newShopItems) newItemUids.push_back(entry->ShopItemUid());
  return hasChanged;
}

bool ShopTabInfo::TryRemoveObsoleteShopItems(int level) {
  // Each entry first works out its mark anew, as not just unlocked; the erase then relies on the
  // result.
  for (const auto& entry : _newShopItems) entry->UpdateShopItemNovelty(level, false);
  return std::erase_if(_newShopItems, [](const auto& entry) { return !entry->IsNew(); }) > 0;
}

// At level 4 with the uid of an entry that unlocks at 5, nothing is added: being named does not
// lift the level condition. An entry already in the list is not added again, so a larger size
// means a real addition.
bool ShopTabInfo::TryAddNewShopItems(int level, const std::vector<std::string>& unlockedItemUids) {
  const size_t before = _newShopItems.size();
  for (const auto& entry : _updatedShopItems) {
    if (level < entry->UnlockLevel() || !IsEmptyOrContains(unlockedItemUids, entry->ShopItemUid())) continue;
    entry->UpdateShopItemNovelty(level, !unlockedItemUids.empty());
    if (entry->IsNew() && !Contains(_newShopItems, entry)) _newShopItems.push_back(entry);
  }
  return _newShopItems.size() > before;
}

std::vector<AssetUid> ShopTabInfo::GetAssets() const {
  // Uses the stored entries, so the assets can be asked for before Initialize.
  std::vector<AssetUid> assets = AssetsOf(_shopItemInfos);
  AddRange(assets, ValidAssets({_additionalItems}));
  return assets;
}

std::vector<std::string> ShopTabInfo::Validate() const {
  if (!_icon) return {"_icon: a tab needs its icon"};
  return {};
}

REGISTER_CHECKED_STORED(ShopTabInfo);

}  // namespace Tidewell
