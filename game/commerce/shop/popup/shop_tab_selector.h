#pragma once

#include "game/ui/widgets/badges/count_badge.h"
#include "game/ui/widgets/tabs/base_tab_selector.h"

namespace Tidewell {

class IShopTabInfo;
class Image;

struct ShopTabSelectorModel final : BaseTabSelectorModel {
  Ref<IShopTabInfo> Tab;
};

// A tab of the shop, with the number of its new entries.
class ShopTabSelector final : public BaseTabSelector<ShopTabSelectorModel> {
  void OnShow() override;
  void UpdateMarker() const;

  Ref<Image> _selectedIconImage;
  Ref<Image> _deselectedIconImage;
  // The number of the tab's new entries, in its selected look and in its other.
  Ref<SceneObject> _selectedNoveltyMarker;
  Ref<SceneObject> _deselectedNoveltyMarker;
  Ref<TextTarget> _selectedNewShopItemsCount;
  Ref<TextTarget> _deselectedNewShopItemsCount;

  STORED(ShopTabSelector, TabSelectorCore, _selectedIconImage, _deselectedIconImage, _selectedNoveltyMarker,
         _deselectedNoveltyMarker, _selectedNewShopItemsCount, _deselectedNewShopItemsCount);
};

}  // namespace Tidewell
