/*
 * Decides what a shop cell offers and how one copy is paid for. BaseShopItemState::Choose picks a
 * state from storage, level and limit; the state then tells the cell what to show through
 * IShopItemContext, and its ItemLocked decides whether placing may start. BuyShopItem spends the
 * price for an entry on sale or takes one copy out of storage, while the locked states inherit a
 * version that logs an error and refuses.
 */
#include "game/commerce/shop/popup/shop_item_states.h"

#include "base/async/task_source.h"
#include "game/commerce/shop/catalogue/shop_items_module.h"
#include "game/core/global/global.h"
#include "game/core/global/localization_constants.h"
#include "game/core/log/log.h"
#include "game/core/tasks/task_extensions.h"
#include "game/core/time/duration_text.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/configs/temporary_consumable_config.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/queue/popups_config.h"
#include "game/ui/popups/confirmations/confirmation_popup.h"

namespace Tidewell {

namespace {

class SaleableItemState final : public BaseShopItemState {
public:
  using BaseShopItemState::BaseShopItemState;

  bool ItemLocked() const override { return false; }

  void OnStateChanged(IShopItemContext& cell) const override {
    cell.UpdateQuantity();
    cell.UpdatePrice();
  }

  Task<bool> BuyShopItem() override {
    // The price is read once, so the amount confirmed is the amount spent even if NextPrice
    // changes while the question is open.
    const ConsumableInfo price = _model->NextPrice();
    // Entries that need no confirmation go straight to the spending; a refusal ends the purchase
    // before anything is spent.
    if (_model->Entry->ConfirmBuyPopup() && !co_await Confirm(price)) co_return false;
    co_return co_await SafeAwait(SpendConsumablesCommand{.ConsumableUid = price.ItemConsumableConfig->Uid(),
                                                         .ConsumableCount = price.Count,
                                                         .SpendReason = "shop_item",
                                                         .SpendObjectName = _model->Entry->ShopItemUid()}
                                     .Execute());
  }

private:
  Task<bool> Confirm(ConsumableInfo price) {
    const IShopItemInfo& entry = *_model->Entry;
    // Both callbacks hold copies of this source, which have to share one result with it: the wait
    // at the end finishes only when one of them completes it.
    const TaskSource<bool> answer;
    const auto question = New<ConfirmationPopupModel>(
        ConfirmationPopupModel::Question{
            Global::Localization::Masks::GetKey("town_item.{0}.tooltip_description", entry.ShopItemUid()),
            LocalizationTag("time", LocalizationUtility::Durations().ToTimeStringLocalized(entry.LifeTime())), price},
        [answer] { answer.Complete(true); }, [answer] { answer.Complete(false); });
    const Ref<PopupsConfig> popups = co_await Global::Config::Ui::LoadPopupsConfig();
    co_await ShowElementCommand(question, false, popups->ConfirmBuyView()).Execute();
    co_return co_await answer.GetTask();
  }
};

struct InsufficientLevelLockedItemState final : BaseShopItemState {
  using BaseShopItemState::BaseShopItemState;

  void OnStateChanged(IShopItemContext& cell) const override {
    cell.LockInsufficientLevelItem();
    // The lock has just hidden the quantity, and this only updates its text without showing it
    // again.
    cell.UpdateQuantity();
  }
};

struct ReachedLimitLockedItemState final : BaseShopItemState {
  using BaseShopItemState::BaseShopItemState;

  void OnStateChanged(IShopItemContext& cell) const override {
    cell.LockLimitedItem();
    // Unlike the level lock, this one leaves the quantity visible, so a full entry reads for
    // example "5/5" beside its notice.
    cell.UpdateQuantity();
  }
};

struct LocationItemFindingState final : BaseShopItemState {
  using BaseShopItemState::BaseShopItemState;

  void OnStateChanged(IShopItemContext& cell) const override {
    cell.LinkLocationItemFinding();
    // For a finder entry the figure counts finished copies, so "1/3" means that two are still to
    // be finished.
    cell.UpdateQuantity();
  }
};

}  // namespace

int ShopItemModel::GetCurrentLevel() const { return Shop->Level(); }

// The order of the tests matters, as the first match wins: storage comes before level, and level
// before limit.
Ref<BaseShopItemState> BaseShopItemState::Choose(const Ref<ShopItemModel>& model) {
  const IShopItemInfo& entry = *model->Entry;
  // A copy in storage is the player's already, and the shop is the only way back onto the map.
  if (entry.FreeItemCount() >= 1) return New<StoredItemState>(model);
  // Reaching the unlock level is enough: with an unlock level of 5, level 4 is locked and level 5
  // goes on.
  if (model->GetCurrentLevel() < entry.UnlockLevel()) return New<InsufficientLevelLockedItemState>(model);
  if (const int limit = model->Limit(); limit != IShopItemInfo::Unlimited) {
    // This has to come before the limit test. A finder with a limit of 3, 3 current copies and 1
    // finished leads to its copies instead of showing as full; once all 3 are finished, it falls
    // through to the limit.
    if (entry.IsLocationItemFinder() && entry.FinishedItemQuantity() < limit)
      return New<LocationItemFindingState>(model);
    if (entry.CurrentItemQuantity() >= limit) return New<ReachedLimitLockedItemState>(model);
  }
  return New<SaleableItemState>(model);
}

// Runs only for states that do not override it, when a caller buys without heeding ItemLocked.
// Nothing is spent.
Task<bool> BaseShopItemState::BuyShopItem() {
  Log::Error("Can't buy locked item with state [" + TypeName() + "]");
  co_return false;
}

Task<bool> StoredItemState::BuyShopItem() {
  // The state was chosen when the cell was made, and the storage may have been emptied since, so
  // the count is checked again.
  if (_model->Entry->FreeItemCount() < 1) co_return false;
  const auto stored = New<TemporaryConsumableConfig>(_model->Entry->ShopItemUid());
  // A copy leaves storage as an addition of minus one of the consumable made from the entry's uid,
  // so 3 stored copies become 2.
  co_return co_await SafeAwait(
      Task<>(AddConsumablesCommand{.Consumables = {{stored, -1}}, .SourceActionName = "placed"}.Execute()));
}

}  // namespace Tidewell
