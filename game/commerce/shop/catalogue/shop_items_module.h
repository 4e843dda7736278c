#pragma once

#include <map>

#include "base/async/task.h"
#include "base/events/subscription.h"
#include "base/math/vector.h"
#include "game/commerce/shop/catalogue/shop_tab_info.h"
#include "game/core/providers/logic_module.h"
#include "game/location_items/provider/town_creation_limits.h"

namespace Tidewell {

class ILevelProvider;
class IShopItemsConfig;

// Where the shop's list is to stand.
struct ShopFocusedItemInfo {
  std::string ShopItemUid;
  std::string ShopTabUid;
  Vector2 Offset;
};

// The shop while the town is loaded; ILocationItemsProvider::TryGetModule finds it.
class IShopItemsModule : public virtual ILogicModule {
public:
  virtual const std::vector<Ref<IShopTabInfo>>& ShopTabInfos() const = 0;
  virtual int NewShopItemTotalCount() const = 0;
  virtual int Level() const = 0;  // The player's.

  virtual std::optional<ShopFocusedItemInfo> GetShopFocusedItemInfo(const std::string& locationItemUid) const = 0;

  // The tab's first new entry; one that is in storage goes before the others.
  virtual std::optional<ShopFocusedItemInfo> GetIsNewItem(const IShopTabInfo& shopTabInfo) const = 0;

  // Restores the marks from the profile, once the items are on the map.
  virtual void InitializeNovelty() = 0;
  virtual void UpdateShopItemsNovelty(const std::vector<std::string>& unlockedItemUids = {}) = 0;

  // The look-up answers null for an unknown uid, and for all before PreparePool.
  virtual void PreparePool() = 0;
  virtual Ref<IShopItemInfo> GetShopItemInfo(const std::string& uid) const = 0;
};

class ShopItemsModule final : public BaseLogicModule, public IShopItemsModule, public IItemQuantityLimits {
public:
  ShopItemsModule(const Ref<IShopItemsConfig>& shopItemsConfig, Ref<ILevelProvider> levelProvider);

  const std::vector<Ref<IShopTabInfo>>& ShopTabInfos() const override { return _shopTabInfos; }
  int NewShopItemTotalCount() const override;
  int Level() const override;
  std::optional<ShopFocusedItemInfo> GetShopFocusedItemInfo(const std::string& locationItemUid) const override;
  std::optional<ShopFocusedItemInfo> GetIsNewItem(const IShopTabInfo& shopTabInfo) const override;
  void InitializeNovelty() override;
  void UpdateShopItemsNovelty(const std::vector<std::string>& unlockedItemUids = {}) override;
  void PreparePool() override;
  Ref<IShopItemInfo> GetShopItemInfo(const std::string& uid) const override;
  std::optional<int> GetQuantityLimit(const std::string& uid) const override;

private:
  Task<> OnInitialize() override;
  void OnRelease() override;
  Task<> InitializeOnce();
  void Subscribe();
  void OnLevelIncreased();

  std::optional<Task<>> _initialization;
  Subscriptions _subscriptions;
  Ref<ILevelProvider> _levelProvider;
  std::map<std::string, Ref<IShopItemInfo>> _pool;
  std::vector<Ref<IShopTabInfo>> _shopTabInfos;
};

}  // namespace Tidewell
