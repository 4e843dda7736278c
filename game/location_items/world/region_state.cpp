/*
 * Sells a locked region to the player. A click opens a popup with the price, and its button pays,
 * adds the region's id to the open regions, removes the region item and places the configured
 * items around its former cell. The steps run in that order, and the last ones may run after the
 * state has been left, so UnlockRegion keeps what it needs in locals.
 */
#include "game/location_items/world/region_state.h"

#include "base/async/scope_guard.h"
#include "base/text/format.h"
#include "game/core/log/log.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/popups/spend_consumable_popup_model.h"
#include "game/location_items/commands/create_item_commands.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/views/item_bubbles.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/state/state_model.h"
#include "game/ui/framework/presenters/base_ui_element_presenter.h"

namespace Tidewell {

REGISTER_CHECKED_STORED(RegionLocationItemConfig);
REGISTER_CHECKED_STORED(RegionStateConfig);

Ref<IState> RegionStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<RegionIdleState>(model, item);
}

// Gives one message for each entry without an item config, naming its index: with three entries
// and the second unset, the result is a single error for index 1.
std::vector<std::string> RegionStateConfig::Validate() const {
  std::vector<std::string> errors;
  for (size_t index = 0; index < _regionUnlockItemConfigs.size(); ++index)
    if (!_regionUnlockItemConfigs[index].LocationItemConfig)
      errors.push_back(Format("_regionUnlockItemConfigs[{}]: LocationItemConfig is not set", index));
  return errors;
}

Task<> RegionIdleState::OnEnter() {
  _regionUnlockPopupPresenter =
      New<SimpleUiElementPresenter<SpendConsumablePopupModel>>(CreateRegionUnlockPopupModel());
  _clicks = _view->ClickEvent().Subscribe(this, &RegionIdleState::OnClick);
  return {};
}

Ref<SpendConsumablePopupModel> RegionIdleState::CreateRegionUnlockPopupModel() {
  const auto popup = New<SpendConsumablePopupModel>();
  popup->HeaderLocalizationKey = Config().HeaderLocalizationKey();
  popup->BodyLocalizationKey = Config().DescriptionLocalizationKey();
  popup->ButtonLocalizationKey = Config().ButtonLocalizationKey();
  popup->Consumables = {Config().RegionUnlockCostInfo()};
  popup->ButtonClick = Bind(this, [this] { TryUnlockRegion().Forget(); });
  popup->ShowCurrentAmount = true;
  return popup;
}

void RegionIdleState::OnExit() {
  DisposeAll(_regionUnlockPopupPresenter);
  _clicks = {};
}

void RegionIdleState::OnClick() {
  // No popup opens while a payment is running or after the region is paid for, so the same land
  // can't be offered again.
  if (_paying.IsBusy() || _isUnlocking || !_regionUnlockPopupPresenter) return;
  PlaySound(Config().ClickClip());
  _regionUnlockPopupPresenter->ShowTarget();
}

Task<> RegionIdleState::TryUnlockRegion() {
  if (_isUnlocking || !_regionUnlockPopupPresenter) co_return;
  const auto paying = _paying.TryHold();
  if (!paying) co_return;
  _regionUnlockPopupPresenter->HideTarget();
  co_await SpendConsumablesCommand{.Consumables = {Config().RegionUnlockCostInfo()},
                                   .SpendReason = "region",
                                   .SpendObjectName = Model()->Uid(),
                                   .DisablePopup = true,
                                   .StillWanted = WhileEntered()}
      .Execute();
  // Nothing sets this back, so it goes on blocking clicks and further purchases when the payment
  // hold is released.
  _isUnlocking = true;
  co_await UnlockRegion();
}

// Runs to its end even once the removal has left the state: the state, its config and its record are held here.
Task<> RegionIdleState::UnlockRegion() {
  const Ref<RegionIdleState> self(this);
  PlaySound(Config().BuyClip());
  co_await UpdateModelCommand<IStateModel>([regionId = Config().RegionId()](const Ref<IStateModel>& state) {
    // The stored list may be null, which counts as empty. The id is added to a copy and the whole
    // list is set again: {1, 4} with region 6 becomes {1, 4, 6}.
    const auto stored = state->OpenRegions();
    std::vector<int> regions = stored ? *stored : std::vector<int>();
    regions.push_back(regionId);
    state->SetOpenRegions(std::move(regions));
  }).Execute();

  // Taken before the removal, because the cells below are still worked out from the record and
  // created in the context after the region item is gone.
  const Ref<ILocationItemModel> record = Model();
  const Ref<Context> context = GetContext();
  // Removal comes before placing, as an entry with a zero offset lands on the very cell the region
  // item held.
  if (const Ref<ILocationItem> item = Parent()) co_await RemoveLocationItemCommand{context, {item}}.Execute();
  for (const RegionUnlockItemConfig& entry : Config().RegionUnlockItemConfigs()) {
    // The price is already paid here, so an unset entry is logged and skipped and the others are
    // still placed.
    if (!entry.LocationItemConfig) {
      Log::Error("Not found regionUnlockItemConfig.LocationItemConfig");
      continue;
    }
    // A region at column 10, row 4 with an offset of (2, -1) places the item at column 12, row 3.
    const Vector2Int cell{record->Column() + entry.Offset.X, record->Row() + entry.Offset.Y};
    co_await CreateLocationItemCommand{.Context = context, .Config = entry.LocationItemConfig, .AxialPosition = cell}
        .Execute();
  }
  _clicks = {};
}

}  // namespace Tidewell
