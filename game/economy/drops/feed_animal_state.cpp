/*
 * Runs an item that has to be fed before it gives its drop. The config creates the state and a
 * popup model; on entry the state adds the pay and lens actions to that model and then lets its
 * base class set up the bubble and the taps. A tap goes to OnViewClick, which opens the popup or
 * pays at once, and both ways lead to TryFeed. TryFeed awaits the payment and drops only if the
 * state is still entered.
 */
#include "game/economy/drops/feed_animal_state.h"

#include "base/text/text.h"
#include "engine/canvas/graphics/image.h"
#include "game/core/global/localization_constants.h"
#include "game/core/log/log.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/tools/spend_tool_command.h"
#include "game/location_items/selection/select_item_commands.h"
#include "game/location_items/views/item_bubbles.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/ui/bubbles/clickable_bubble.h"
#include "game/ui/framework/presenters/base_ui_element_presenter.h"

namespace Tidewell {

// Shows the food that an animal asks for.
class FeedAnimalBubble final : public ClickableBubbleWithCheckmark<FeedAnimalBubbleModel> {
  // The first consumable alone gives the picture, so a price of several entries still shows one
  // icon. Without a consumable the icon is left as it is.
  void OnShow() override {
    ClickableBubbleWithCheckmark::OnShow();
    if (const auto food = FirstConsumable())
      _icon->SetOverrideSprite(food->Icon());
    else
      Log::Error("FeedAnimalBubble: Consumable can not be null");
  }

  Ref<Image> _icon;

  STORED(FeedAnimalBubble, ClickableBubbleWithCheckmark, _icon);
};

REGISTER_STORED(FeedAnimalBubble);
REGISTER_STORED(FeedAnimalStateConfig);

Ref<IState> FeedAnimalStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<FeedAnimalState>(model, item);
}

Ref<SpendConsumablePopupModel> FeedAnimalStateConfig::CreatePopupModel() const {
  const auto model = New<SpendConsumablePopupModel>();
  model->Consumables = _spentConsumables;
  model->HeaderLocalizationKey = _headerLocalizationKey;
  model->BodyLocalizationKey = _descriptionLocalizationKey;
  model->ButtonLocalizationKey = _buttonLocalizationKey;
  // A blank key falls back to a fixed one, so the button has a caption key even when the config
  // sets none.
  if (IsBlank(_buttonLocalizationKey)) model->ButtonLocalizationKey = Global::Localization::Keys::LOCATION_1_ABABUIN_OK;
  model->ShowCurrentAmount = true;
  model->DisableBuyMissings = true;
  model->Behaviour = _spendConsumablesButtonBehaviour;
  return model;
}

Task<> FeedAnimalState::OnEnter() {
  const auto popup = FeedConfig().CreatePopupModel();
  popup->ButtonClick = Bind(this, &FeedAnimalState::TryFeed);
  popup->LensFrom = Model()->AxialPosition();
  popup->LensClick = Bind(this, [this](const Ref<ItemConsumableConfig>& food) {
    return SelectLocationItemCommand{
        .Consumable = food, .AxialPosition = Model()->AxialPosition(), .ShowPointer = true, .Select = true}
        .Execute();
  });
  // Must exist before the base class subscribes to taps, because OnViewClick uses it without a
  // null check.
  _spendPopupPresenter = New<SimpleUiElementPresenter<SpendConsumablePopupModel>>(popup);
  return SimpleItemWithDropState::OnEnter();
}

void FeedAnimalState::OnExit() {
  // Leaves the presenter null, which TryFeed reads as a sign that the state was left.
  DisposeAll(_spendPopupPresenter);
  SimpleItemWithDropState::OnExit();
}

Ref<ClickableBubbleModel> FeedAnimalState::CreateCollectBubbleModel() {
  const auto model = NewBubbleModel<FeedAnimalBubbleModel>(_view, PivotType::Top);
  model->Consumables = FeedConfig().SpentConsumables();
  model->ShowCheckmark = true;
  return model;
}

void FeedAnimalState::OnViewClick() {
  if (_paying.IsBusy() || HasDropped()) return;
  if (FeedConfig().SkipConsumablePopup()) return TryFeed().Forget();
  PlaySound(Config().ClickClip());
  _spendPopupPresenter->ShowTarget();
}

Task<> FeedAnimalState::TryFeed() {
  if (HasDropped() || !_spendPopupPresenter) co_return;
  // Held until the coroutine ends, so a second tap during the payment is turned away.
  const auto paying = _paying.TryHold();
  if (!paying) co_return;
  _spendPopupPresenter->HideTarget();

  const auto& food = FeedConfig().SpentConsumables();
  const auto stillHere = WhileEntered();
  // The normal command takes the whole list. The tool command takes one unit of the first entry,
  // so it needs a list that is not empty.
  if (!FeedConfig().UseSpendToolPopup())
    co_await SpendConsumablesCommand{.Consumables = food, .SpendReason = "resources", .StillWanted = stillHere}
        .Execute();
  else if (!food.empty())
    co_await SpendToolCommand{food.front().ItemConsumableConfig, "speedup", Model()->Uid(), 1, stillHere}.Execute();
  else
    co_return Log::Error("Can't find consumable info consumableInfo");
  // The state may have been left during the payment; the presenter is then null and nothing drops.
  if (_spendPopupPresenter) Drop();
}

}  // namespace Tidewell
