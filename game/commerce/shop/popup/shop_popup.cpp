#include "game/commerce/shop/popup/shop_popup.h"

#include "engine/canvas/controls/scroll_rect.h"
#include "engine/canvas/graphics/image.h"
#include "engine/loop/waits.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/commerce/shop/pointer/i_shop_pointer_module.h"
#include "game/commerce/shop/popup/shop_item_states.h"
#include "game/commerce/shop/popup/shop_tab_selector.h"
#include "game/commerce/shop/shop_messages.h"
#include "game/core/collections/lists.h"
#include "game/core/session/session.h"
#include "game/location/camera/focus_camera_command.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/narrative/pointers/i_pointer_provider.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/badges/count_badge.h"
#include "game/ui/widgets/lists/list_target.h"
#include "game/ui/widgets/lists/scroll_target.h"
#include "game/ui/widgets/tabs/base_tab_selector.h"
#include "game/ui/widgets/tabs/tab_target.h"

namespace Tidewell {

void ShopTabSelector::OnShow() {
  BaseTabSelector::OnShow();
  for (const auto& image : {_selectedIconImage, _deselectedIconImage}) image->SetOverrideSprite(Model()->Tab->Icon());
  Owner()->SetName(EnumName(Model()->Tab->GroupType()));
  UpdateMarker();
  EngineEvents() += Message::Other::ShopItemsNoveltyUpdated::Subscribe(this, &ShopTabSelector::UpdateMarker);
}

void ShopTabSelector::UpdateMarker() const {
  const int count = Model()->Tab->NewShopItemCount();
  CountBadge{_selectedNoveltyMarker, _selectedNewShopItemsCount}.Show(count);
  CountBadge{_deselectedNoveltyMarker, _deselectedNewShopItemsCount}.Show(count);
}

class ShopPopup final : public BaseUiElement<ShopPopupModel> {
  Task<> OnCreateElement() override {
    // An arrow that leads into the shop opens it on its entry; where the player last left it waits for an opening
    // without one.
    if (const auto pointed = TryFocusOnPointeredItem(); pointed && !IsPointedAt(Model()->Focus))
      _focus = pointed;
    else
      _focus = std::exchange(Model()->Focus, std::nullopt);
    CreateShopTabs(_focus ? _focus->ShopTabUid : "");
    return BaseUiElement::OnCreateElement();
  }

  Task<> OnDestroyElement() override {
    Message::Shop::Closed::Publish(_currentSelectedTab);
    co_return;
  }

  // A tutorial or a help button that leads to an entry opens the shop on it, and a tab that holds it shows it.
  std::optional<ShopFocusedItemInfo> TryFocusOnPointeredItem(const Ref<IShopTabInfo>& onlyIn = nullptr) const {
    const auto pointers = Session::Provider::TryGet<IPointerProvider>();
    const auto module = pointers ? pointers->ShopPointerModule() : nullptr;
    if (!module) return std::nullopt;
    for (const auto& uid : module->ItemUids())
      for (const auto& tab : Model()->Shop->ShopTabInfos())
        if (!onlyIn || tab == onlyIn)
          for (const auto& entry : ListedEntries(*tab))
            if (entry->ShopItemUid() == uid)
              return ShopFocusedItemInfo{.ShopItemUid = uid, .ShopTabUid = tab->ShopTabUid()};
    return std::nullopt;
  }

  // Whether the entry to open at is one of those that an arrow leads to.
  static bool IsPointedAt(const std::optional<ShopFocusedItemInfo>& focus) {
    const auto pointers = Session::Provider::TryGet<IPointerProvider>();
    const auto module = pointers ? pointers->ShopPointerModule() : nullptr;
    if (!focus || !module) return false;
    const std::vector<std::string> uids = module->ItemUids();
    return std::ranges::find(uids, focus->ShopItemUid) != uids.end();
  }

  void CreateShopTabs(const std::string& focusedTabUid) {
    std::vector<Ref<ShopTabSelectorModel>> selectors;
    for (const auto& tab : Model()->Shop->ShopTabInfos()) {
      const auto selector = selectors.emplace_back(New<ShopTabSelectorModel>());
      selector->Tab = tab;
      selector->DefaultSelected = tab->ShopTabUid() == focusedTabUid;
      selector->OnSwitched = Bind(this, [this, tab](bool isOn) {
        if (isOn) ShowTab(tab);
      });
    }
    _shopTabTarget->SetSelectors(_shopTabSelectorPrefab, selectors);
  }

  void ShowTab(const Ref<IShopTabInfo>& tab) {
    const bool isOpening = !std::exchange(_currentSelectedTab, tab);
    _shopItemsScrollTarget->GetScrollRect()->StopMovement();
    _headerText->SetLocalizationKey(tab->ShopTabUid());
    _shownEntries = ListedEntries(*tab);
    const auto cells = GetConverted(_shownEntries, [&](const auto& entry) { return CellModel(entry, *tab); });
    _shopItemsScrollTarget->ContentTarget()->SetData(_shopItemPrefab, cells);
    ScrollToNewElement(tab, std::exchange(_focus, std::nullopt)).Forget();
    isOpening ? Message::Shop::Opened::Publish(tab) : Message::Shop::TabChanged::Publish(tab);
  }

  // Gifts in storage first, then what the player's level allows, then the rest.
  ShopItemInfos ListedEntries(const IShopTabInfo& tab) const {
    ShopItemInfos entries = Where(tab.GetShopItemInfos(), [](const auto& entry) {
      return !entry->ShowOnlyWhenInStorage() || entry->FreeItemCount() > 0;
    });
    Sort(entries, [level = Model()->Shop->Level()](const auto& entry) {
      return entry->ShowOnlyWhenInStorage() ? 0 : level >= entry->UnlockLevel() ? 1 : 2;
    });
    return entries;
  }

  Ref<ShopItemModel> CellModel(const Ref<IShopItemInfo>& entry, const IShopTabInfo& tab) {
    const auto cell = New<ShopItemModel>();
    cell->Shop = Model()->Shop;
    cell->Entry = entry;
    cell->ShowDescriptionText = !tab.HideDescription();
    cell->ClosePopup = Bind(this, [this, entry] { CloseShopPopup(entry->ShopItemUid()); });
    cell->FindLocationItem = Bind(this, [this, entry] { FindLocationItem(entry->ShopItemUid()); });
    return cell;
  }

  // To where the player left the shop, else to what is new, else to what an arrow leads to, else to the top.
  Task<> ScrollToNewElement(Ref<IShopTabInfo> tab, std::optional<ShopFocusedItemInfo> focus) {
    co_await NextFrame(Lifetime());
    if (tab != _currentSelectedTab) co_return;
    if (!focus) focus = Model()->Shop->GetIsNewItem(*tab);
    if (!focus) focus = TryFocusOnPointeredItem(tab);
    _shopItemsScrollTarget->FocusOnElement(focus ? PositionOf(focus->ShopItemUid) : 0,
                                           focus ? focus->Offset : Vector2());

    // The ends of the list hold, wherever the entry would have it.
    const Ref<ScrollRect> scroll = _shopItemsScrollTarget->GetScrollRect();
    const float overhang = std::max(0.0f, scroll->Content()->Size().Y - scroll->Viewport()->Size().Y);
    const Vector2 position = scroll->Content()->AnchoredPosition();
    scroll->Content()->SetAnchoredPosition({position.X, Clamp(ScrollFor(focus, position.Y), 0.0f, overhang)});
  }

  // A place that the player left is kept as it was. An entry that is asked for, or new, comes into view whole: where
  // the list starts, when it is whole there already, else below a third of the one above it, so that the list plainly
  // goes on upwards (with its middle on the upper edge, or a mere sliver above it, it looked like a fault of the
  // drawing).
  float ScrollFor(const std::optional<ShopFocusedItemInfo>& focus, float focused) const {
    if (!focus) return 0;
    if (focus->Offset != Vector2()) return focused;
    const Ref<ScrollRect> scroll = _shopItemsScrollTarget->GetScrollRect();
    if (DepthOfBottom(focus->ShopItemUid) <= scroll->Viewport()->Size().Y) return 0;
    return focused - _shopItemPrefab->GetRect()->Size().Y * 0.9f;
  }

  // How far below the top of the list the entry's cell ends.
  float DepthOfBottom(const std::string& uid) const {
    const Ref<ListTarget> list = _shopItemsScrollTarget->ContentTarget();
    const Ref<SceneObject> cell = list->Elements().at(PositionOf(uid))->GetSceneObject();
    return list->GetRect()->LocalRect().Max().Y - (cell->LocalPosition().Y + cell->GetRect()->LocalRect().Y);
  }

  int PositionOf(const std::string& uid) const {
    return std::max(
        0, IndexOf(_shownEntries, [&](const Ref<IShopItemInfo>& entry) { return entry->ShopItemUid() == uid; }));
  }

  void CloseShopPopup(const std::string& uid) {
    const Ref<ListTarget> list = _shopItemsScrollTarget->ContentTarget();
    const float cellY = list->Elements().at(PositionOf(uid))->GetSceneObject()->LocalPosition().Y;
    Model()->Focus = {uid, _currentSelectedTab->ShopTabUid(), {0, -(list->GetRect()->AnchoredPosition().Y + cellY)}};
    Hide();
  }

  void FindLocationItem(const std::string& uid) {
    const LocationItems items = LocationItemsUtility::Provider()->TryGetLocationItems(uid);
    if (items.empty()) return;
    FocusCameraCommand{items.at(0)}.Execute().Forget();
    Hide();
  }

  Ref<TextTarget> _headerText;
  Ref<ScrollTarget> _shopItemsScrollTarget;
  Ref<SceneObject> _shopItemPrefab;
  Ref<TabTarget> _shopTabTarget;
  Ref<ShopTabSelector> _shopTabSelectorPrefab;
  Ref<IShopTabInfo> _currentSelectedTab;
  ShopItemInfos _shownEntries;
  std::optional<ShopFocusedItemInfo> _focus;

  STORED(ShopPopup, BaseUiElement, _headerText, _shopItemsScrollTarget, _shopItemPrefab, _shopTabTarget,
         _shopTabSelectorPrefab);
};

REGISTER_STORED(ShopTabSelector);
REGISTER_STORED(ShopPopup);

}  // namespace Tidewell
