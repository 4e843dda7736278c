/*
 * Shows the contents of one storage and how full it is, and starts its upgrade. On creation it
 * subscribes to changes of consumables and skins, then fills the icon, the cells, the fill level
 * and the booster badge in turn. A consumables message runs the same refresh again and reads the
 * counts anew, so the popup keeps no amounts of its own. The upgrade button builds an offer whose
 * callback announces the upgrade and hides this popup.
 */
#include "game/economy/storage/popups/storage_popup.h"

#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/scene/scene_object.h"
#include "game/core/collections/lists.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/economy/boosters/interface/temporary_booster_badge.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/consumables/lens/find_location_item_with_tool_command.h"
#include "game/economy/skins/popups/change_skin_button.h"
#include "game/economy/skins/skin_utility.h"
#include "game/economy/skins/skins_messages.h"
#include "game/economy/storage/popups/storage_item.h"
#include "game/economy/storage/popups/storage_upgrade_popup.h"
#include "game/economy/storage/storage_configs.h"
#include "game/economy/storage/storage_messages.h"
#include "game/economy/storage/storage_utility.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/popups/alerts/progress_text_with_alert.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/lists/list_target.h"
#include "game/ui/widgets/lists/scroll_target.h"
#include "game/ui/widgets/progress/ui_progress_bar.h"

namespace Tidewell {

REGISTER_STORED(StoragePopup);

Task<> StoragePopup::OnCreateElement() {
  co_await BaseUiElement::OnCreateElement();
  if (_progressText) _progressText->SetEmptyText();
  // Hidden until the fill level is known, and for good when the model has no upgrades config,
  // since UpdateUpgradeInfo then returns early.
  if (_fullNoteObject) _fullNoteObject->SetActive(false);
  if (_upgradeButton) EngineEvents() += _upgradeButton->OnClick.Subscribe(this, &StoragePopup::OnUpgradeButtonClick);
  if (_skinsButton) _skinsButton->Setup(Model()->LocationItemUid);
  // UpdateUpgradeInfo writes through the bar's model, so the model must be in place before the
  // first UpdateStoragePopup.
  if (_fillStoreBar) _fillStoreBar->SetAndUpdateModel(New<UiProgressBarModel>());
  // Subscribed before the first updates below are awaited, so a change that arrives while they are
  // pending still triggers a refresh.
  EngineEvents() += Message::Other::UpdateConsumables::Subscribe(this, &StoragePopup::UpdateStoragePopup);
  EngineEvents() += Message::Skins::Activated::Subscribe(this, &StoragePopup::UpdateIcon);
  EngineEvents() += Message::Skins::Deactivated::Subscribe(this, &StoragePopup::UpdateIcon);
  co_await UpdateIcon();
  co_await UpdateStoragePopup();
  co_await UpdateBooster();
}

// The building as it looks now, so that a silo in a new skin shows that skin here too.
Task<> StoragePopup::UpdateIcon() {
  if (!_storageIcon) co_return;
  // Without an icon the sprite already shown stays.
  if (const auto icon = co_await SkinUtility::GetWornIcon(Model()->LocationItemUid).WithToken(Token()))
    _storageIcon->SetSprite(icon);
}

Task<> StoragePopup::OnDestroyElement() {
  if (_boosterBadge) _boosterBadge->Clear();
  return {};
}

// An assigned badge gets the kind even when it is empty. Without a badge, only a non-empty kind is
// logged, as the booster then has no place in this popup.
Task<> StoragePopup::UpdateBooster() {
  const std::string kind = co_await StorageUtility::TryGetStorageBoosterKind(Model()->StorageKind).WithToken(Token());
  if (_boosterBadge)
    co_await _boosterBadge->Set(kind);
  else if (!kind.empty())
    Log::Error(Format("Booster badge is unassigned for storage popup: {}", Model()->StorageKind.Flags()));
}

void StoragePopup::OnVisible() {
  if (_scrollTarget) _scrollTarget->UpdateElements();
}

Task<> StoragePopup::UpdateStoragePopup() {
  const StorageKind kind = Model()->StorageKind;
  const bool isBackpack = kind.Intersect(Global::Config::Kind::BackpackStorage());
  const auto load = isBackpack ? ConsumableUtility::GetCurrentLocationConsumables(kind)
                               : ConsumableUtility::GetAvailableConsumables(kind);
  const ConsumableCounts stored = co_await load.WithToken(Token());
  UpdateStorageItems(stored);
  co_await UpdateUpgradeInfo(stored);
}

// Takes the list by value because it sorts it, while the caller goes on to use its own copy for
// the fill level.
void StoragePopup::UpdateStorageItems(ConsumableCounts stored) {
  // Sorting by the negated count puts the largest first: 5 and 20 become -5 and -20, so 20 leads.
  // Widening to 64 bits before the negation keeps it from overflowing.
  Sort(stored, [](const ConsumableCount& goods) { return -int64_t{goods.Count}; });
  std::vector<Ref<StorageItemModel>> cells;
  for (const ConsumableCount& goods : stored)
    if (goods.Count != 0) cells.push_back(New<StorageItemModel>(goods, _canSaleItems));
  _storageItemsTarget->SetData(_storageItemTemplate, cells);
  if (_emptyHintObject) _emptyHintObject->SetActive(cells.empty());
}

Task<> StoragePopup::UpdateUpgradeInfo(ConsumableCounts stored) {
  const auto upgrades = Model()->StorageUpgradesConfig;
  if (!upgrades) co_return;
  StorageFill fill{.Capacity =
                       co_await StorageUtility::GetCurrentCapacity(upgrades, Model()->StorageKind).WithToken(Token())};
  // Sums the units of all goods, not the number of cells: 30 and 25 units make 55, which against a
  // capacity of 50 turns the full note on.
  for (const ConsumableCount& goods : stored) fill.Used += goods.Count;
  if (_progressText) _progressText->SetProgressText(fill.Used, fill.Capacity);
  if (_fillStoreBar) _fillStoreBar->Model()->SetNormalizedValue(fill.Share());
  if (_fullNoteObject) _fullNoteObject->SetActive(fill.Used >= fill.Capacity);
}

Task<> StoragePopup::OnUpgradeButtonClick() {
  const Ref<StoragePopupModel> model = Model();
  if (!model->StorageUpgradesConfig) co_return;
  // Holds the model and not the popup, so the callback can still announce the kind and hide the
  // element after the awaits of the upgrade.
  const auto onUpgraded = [model] {
    Message::Storage::Upgrade::Publish(model->StorageKind);
    return HideElementCommand(model).Execute();
  };
  const auto offer = co_await CreateStorageUpgradeOffer(model->StorageKind, model->StorageUpgradesConfig,
                                                        _titleText->LocalizationKey(), onUpgraded);
  // Setting this also makes the lens of each missing material visible; an offer without it hides
  // the lens while a material is short.
  offer->LensClicked = Bind(this, &StoragePopup::OnLensClick);
  co_await ShowElementCommand(offer, true).Execute();
}

void StoragePopup::OnLensClick(const Ref<ItemConsumableConfig>& config) {
  FindLocationItemWithToolCommand search{config};
  // A popup that was opened from the notifier knows no building to start from.
  const LocationItems buildings = LocationItemsUtility::Provider()->TryGetLocationItems(Model()->LocationItemUid);
  if (!buildings.empty()) search.AxialPosition = buildings.front()->Model()->AxialPosition();
  search.Execute().Forget();
  Hide();
}

}  // namespace Tidewell
