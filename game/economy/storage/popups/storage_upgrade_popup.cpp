/*
 * Sells a storage upgrade for materials, for diamonds in place of missing ones, or after buying
 * materials one at a time. On creation it loads the price into _price; cells, buttons and payments
 * all work from that list and ask anew what is lacking. Every payment passes through RunAlone, so
 * that two never overlap and none starts after the upgrade. Whichever way is chosen,
 * UpgradeStorage comes last: it spends the full materials, starts the gain and hides the popup.
 */
#include "game/economy/storage/popups/storage_upgrade_popup.h"

#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "engine/scene/scene_object.h"
#include "game/analytics/data/analytic_data_utility.h"
#include "game/core/global/global.h"
#include "game/core/messages/other_messages.h"
#include "game/core/scene/colors.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/storage/popups/about_upgrade_info_popup.h"
#include "game/economy/storage/popups/storage_upgrade_item.h"
#include "game/economy/storage/storage_configs.h"
#include "game/profile/state/state_messages.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/popups/confirmations/confirm_button.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/lists/list_target.h"
#include "game/ui/widgets/progress/ui_progress_bar.h"

namespace Tidewell {
namespace {

constexpr char StorageUpgradeReason[] = "storage_upgrade";

// What the player lacks of each entry; those that are complete are left out.
std::vector<ConsumableInfo> LackingOf(const std::vector<ConsumableInfo>& price) {
  // Counts are the missing units, not the price: if 6 of one entry are missing and none of
  // another, the result is the first alone with 6.
  std::vector<ConsumableInfo> lacking;
  for (const ConsumableInfo& entry : price)
    if (const int count = ConsumableUtility::GetLackingConsumableCount(entry); count > 0)
      lacking.push_back({entry.ItemConsumableConfig, count});
  return lacking;
}

// Prices the entries' full counts, so callers pass the result of LackingOf; the plain price would
// also charge for materials already held.
int DiamondPriceOf(const std::vector<ConsumableInfo>& goods) {
  int total = 0;
  for (const ConsumableInfo& entry : goods)
    total += ConsumableUtility::GetDiamondPriceWithInflation(*entry.ItemConsumableConfig, entry.Count);
  return total;
}

Task<> PayDiamondsFor(const std::vector<ConsumableInfo>& goods, const std::string& objectName) {
  if (goods.empty()) return {};
  return SpendConsumablesCommand{.ConsumableUid = Global::Config::Consumable::GetDiamondConfig()->Uid(),
                                 .ConsumableCount = DiamondPriceOf(goods),
                                 .SpendReason = StorageUpgradeReason,
                                 .SpendObjectName = objectName}
      .Execute();
}

}  // namespace

REGISTER_STORED(StorageUpgradePopup);

void StorageUpgradePopup::OnShow() {
  _capacityFillnessBar->SetAndUpdateModel(New<UiProgressBarModel>());
  UpdateTexts();
  UpdateCapacityBar();
}

Task<> StorageUpgradePopup::OnCreateElement() {
  co_await BaseUiElement::OnCreateElement();
  const Ref<StorageUpgradePopupModel> model = Model();
  _storageName = co_await AnalyticDataUtility::GetStorageName(model->StorageKind);
  _price.clear();
  for (const ConsumableQuantityInfo& entry : model->NextUpgradeStorageInfo->UpgradePriceInfos())
    _price.push_back(
        {co_await entry.TryLoadConsumableConfig<ItemConsumableConfig>().WithToken(Token()), entry.Count()});
  UpdateStorageUpgradeItems();
  UpdateDiamondPrice();

  EngineEvents() += _aboutButton->OnClick.Subscribe(this, &StorageUpgradePopup::OnAboutButtonClick);
  EngineEvents() += _backButton->OnClick.Subscribe(this, &StorageUpgradePopup::Hide);
  EngineEvents() +=
      _upgradeButton->OnClick.Subscribe(this, [this] { return RunAlone([this] { return UpgradeStorage({}); }); });
  _confirmButton->DisableOnClick = true;
  _confirmButton->OnPressed = Bind(this, [this] {
    _confirmButton->Reload();
    return RunAlone([this] { return BuyLackingConsumables(); });
  });
  // OnPressed is a plain slot and not a subscription, so clearing it is tied to the end of the
  // engine events.
  EngineEvents() += Subscription::OnEnd([button = _confirmButton] { button->ClearOnPressed(); });
}

void StorageUpgradePopup::UpdateTexts() const {
  _headerText->SetLocalizationKey(Model()->TitleKey);
  _titleText->AddContextTag({"storage", Model()->TitleKey});
  _titleText->AddContextTag({"oldSize", LocalizationUtility::ToGroupedString(Model()->CurrentCapacity)});
  // The new size is built on the current capacity: 50 now and 25 added show as 75.
  _titleText->AddContextTag(
      {"newSize", LocalizationUtility::ToGroupedString(Model()->CurrentCapacity + Model()->AddedCapacity())});
  _titleText->RefreshLocalization();
}

void StorageUpgradePopup::UpdateCapacityBar() const {
  const StorageFill fill{Model()->ConsumableStoreCount, Model()->CurrentCapacity};
  const Color color = fill.IsFull() ? _alertColor : _defaultColor;
  _capacityFillnessText->SetText(Format("<color={0}>{1}</color>/{2}", ToHex(color),
                                        LocalizationUtility::ToGroupedString(fill.Used),
                                        LocalizationUtility::ToGroupedString(fill.Capacity)));
  _capacityFillnessBar->Model()->SetNormalizedValue(fill.Share());
}

void StorageUpgradePopup::UpdateStorageUpgradeItems() {
  std::vector<Ref<StorageUpgradeItemModel>> cells;
  for (const ConsumableInfo& entry : _price) {
    const auto cell = cells.emplace_back(New<StorageUpgradeItemModel>());
    cell->ConsumablePriceInfo = entry;
    // Computed on each call, so the price follows what the player holds at that time. The entry is
    // copied because the cell outlives this loop.
    cell->GetTotalDiamondCost = [entry] { return DiamondPriceOf(LackingOf({entry})); };
    cell->BuyClick = Bind(this, [this, entry](Action onSuccess) {
      return RunAlone([this, entry, onSuccess] { return OnBuyItemButtonClick(entry, onSuccess); });
    });
    // Left empty without a handler in the model, which is how the cell knows to hide its lens
    // while short.
    if (Model()->LensClicked) cell->LensClicked = Bind(this, &StorageUpgradePopup::OnLensClick);
  }
  _storageUpgradeItemsTarget->SetData(_storageUpgradeItemTemplate, cells);
}

void StorageUpgradePopup::UpdateDiamondPrice() const {
  const int total = DiamondPriceOf(LackingOf(_price));
  // Exactly one of the two buttons is shown: a total of 30 brings up the diamond button with its
  // price, 0 the plain upgrade button.
  _confirmButton->Owner()->SetActive(total > 0);
  _upgradeButton->Owner()->SetActive(total < 1);
  if (total > 0) _diamondPriceText->SetText(LocalizationUtility::ToGroupedString(total));
}

Task<> StorageUpgradePopup::RunAlone(std::function<Task<>()> payment) {
  // Set once the materials are spent; it stops a press that comes while the popup is still hiding.
  if (_isUpgraded) co_return;
  // The hold lasts as long as this coroutine, through the awaited payment. A press meanwhile gets
  // no hold and is dropped, not queued.
  const auto paying = _paying.TryHold();
  if (!paying) co_return;
  co_await payment();
}

Task<> StorageUpgradePopup::UpgradeStorage(ConsumableChangeReason reason) {
  const Ref<StorageUpgradePopupModel> model = Model();
  co_await SpendConsumablesCommand{.Consumables = _price,
                                   .SpendReason = StorageUpgradeReason,
                                   .SpendObjectName = _storageName,
                                   .ChangeReason = reason}
      .Execute();
  // Set after the spending, so a spend that throws leaves the popup usable, and before the rest,
  // so the same upgrade cannot be paid twice.
  _isUpgraded = true;
  // This only starts the gain; code that needs the new capacity belongs in the offer's onUpgraded,
  // which runs after it.
  model->UpgradeStorage(model->AddedCapacity(), 1);
  Message::State::StorageUpgraded::Publish(model->StorageKind);
  Message::Other::Event::Publish("StorageEvent.UPGRADE_STORAGE_EVENT");
  co_await HideElementCommand(model).Execute();
}

Task<> StorageUpgradePopup::BuyLackingConsumables() {
  using enum ConsumableChangeReasonType;
  // Taken once, before paying: the amounts to add and the reason below must describe what was
  // missing then, not after the purchase.
  const std::vector<ConsumableInfo> lacking = LackingOf(_price);
  co_await PayDiamondsFor(lacking, _storageName);
  co_await AddConsumablesCommand{.Consumables = ToAmounts(lacking),
                                 .ChangeReason = {StorageUpgrade},
                                 .SourceActionName = "upgrade",
                                 .SourceObjectName = _storageName}
      .Execute();
  // The bought materials have been added by now, so the full price can be spent. The reason
  // compares entries, not units: of three materials, three short give StorageUpgradeOnlyByDiamonds
  // and two give NotSpecified.
  co_await UpgradeStorage({lacking.size() == _price.size() ? StorageUpgradeOnlyByDiamonds : NotSpecified});
}

Task<> StorageUpgradePopup::OnBuyItemButtonClick(ConsumableInfo entry, Action onSuccess) {
  const std::string titleKey = Model()->TitleKey;
  const std::vector<ConsumableInfo> lacking = LackingOf({entry});
  co_await PayDiamondsFor(lacking, titleKey);
  // Called as soon as the diamonds are paid, and also when nothing was lacking, so the cell then
  // shows as complete.
  if (onSuccess) onSuccess();
  if (!lacking.empty())
    co_await AddConsumablesCommand{
        .Consumables = ToAmounts(lacking), .SourceActionName = StorageUpgradeReason, .SourceObjectName = titleKey}
        .Execute();
  // The popup may have gone during the awaits. If not, buying the last missing material switches
  // from the diamond button to the upgrade button.
  if (IsAlive()) UpdateDiamondPrice();
}

void StorageUpgradePopup::OnAboutButtonClick() const {
  const auto about = New<AboutUpgradeInfoPopupModel>();
  for (const ConsumableInfo& entry : _price) about->RequeredItems.push_back(entry.ItemConsumableConfig);
  ShowElementCommand(about, false).Execute().Forget();
}

void StorageUpgradePopup::OnLensClick(const Ref<ItemConsumableConfig>& config) {
  // The owner's handler starts the search and may hide its own popup; this one then hides itself.
  Model()->LensClicked(config);
  Hide();
}

}  // namespace Tidewell
