/*
 * Builds the four bubbles of an insect house and decides which of them is visible. CreateBubbles
 * makes the presenters on entry; their models mostly hold functions, so an open bubble reads
 * current values. A tap opens the tools bubble together with either the progress or the
 * missing-plant bubble. The plant bubble above the house is separate: it follows messages about
 * items and purchases, not taps.
 */
#include "game/core/collections/random_picks.h"
#include "game/core/global/localization_constants.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/economy/boosters/booster_utility.h"
#include "game/economy/insects/house/insect_house_bubble.h"
#include "game/economy/insects/house/insect_house_state.h"
#include "game/economy/insects/i_insect_product_provider.h"
#include "game/economy/insects/needed_item_bubble.h"
#include "game/economy/insects/plant/insect_plant_state.h"
#include "game/economy/insects/shop_pointer_info_provider.h"
#include "game/economy/tools/tools_bubble_presenter.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/views/item_bubbles.h"
#include "game/profile/items/contract.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/ui/bubbles/action_bubbles.h"
#include "game/ui/bubbles/speech_bubbles.h"
#include "game/ui/bubbles/speed_up/speed_up_step_bubble.h"

namespace Tidewell {

// Needs the loaded _contractConfig, which the models read or capture. It runs first in OnEnter, so
// that the presenters exist when TryShowPlantBubble is called.
void InsectHouseState::CreateBubbles() {
  const auto plant = NewBubbleModel<TailBubbleModel>(_view, PivotType::Top, Model()->Uid());
  plant->GetIcon = [icon = Config().InsectPlantIcon()] { return icon; };
  // Flowers come from the shop, which a tap on this bubble opens.
  plant->Action = Bind(Ref<IShopPointerInfoProvider>(&Config()), &IShopPointerInfoProvider::ShowNeededItemInShop);
  _plantBubblePresenter = New<SimpleUiElementPresenter<TailBubbleModel>>(plant);
  _progressBubblePresenter = New<BaseBubblePresenter>(CreateProgressBubbleModel());
  _remainBubblePresenter = New<BaseBubblePresenter>(CreateRemainBubbleModel());
  _insectHouseBubblePresenter = New<ToolsBubblePresenter>(CreateHouseBubbleModel());
}

Ref<BaseUiElementModel> InsectHouseState::CreateProgressBubbleModel() {
  namespace Masks = Global::Localization::Masks;
  const auto model = NewBubbleModel<SpeedUpBubbleModel>(_view, PivotType::Bottom, Model()->Uid());
  // Takes the shown counter and not the stored one, so the bubble advances with the landings just
  // as the house does.
  model->PointsToFinish = Bind(this, &InsectHouseState::ShownResource);
  model->TotalPoints = [config = _contractConfig] { return config->Counter; };
  // Worked out at each call, because the cost depends on how far the contract has come. Without a
  // contract it is 0.
  model->SpeedUpCost = Bind(this, [this] {
    return _contract ? Session::Provider::Get<IInsectProductProvider>()->GetSpeedUpCost(*_contract, *_contractConfig)
                     : 0;
  });
  model->SpeedUpAction = Bind(this, &InsectHouseState::OnSpeedUpAction);
  model->GetTitleLocalizationKey = [config = _contractConfig] {
    return Masks::GetKey(Masks::CONSUMABLE_NAME, config->Uid());
  };
  model->BoosterUid = BoosterUtility::GetConsumableBoosterUid(*Parent());
  return model;
}

Ref<BaseUiElementModel> InsectHouseState::CreateRemainBubbleModel() {
  // The bubble names one plant only, the first of the list. The list may be empty, and front()
  // must not be called on it then.
  const auto& plants = _contractConfig->NeedItems;
  const auto model = NewNeededItemBubbleModel(_view, plants.empty() ? "" : plants.front()->Uid(), &Config());
  model->RootLocationItemUid = Model()->Uid();
  return model;
}

Ref<BaseUiElementModel> InsectHouseState::CreateHouseBubbleModel() {
  const auto model = NewBubbleModel<InsectHouseBubbleModel>(_view, PivotType::Top, Model()->Uid());
  model->MaxAnimals = Config().MaxInsect();
  // Holds the item's record instead of the state and reads it at each call, so a new insect shows
  // up in an open bubble. The maximum above is a plain number, as it comes from the config.
  model->CurrentAnimalsCountFunc = [record = Model()] { return static_cast<int>(record->Insects()); };
  model->CollectAvailable = Bind(this, &InsectHouseState::CanCollect);
  model->CollectAction = Bind(this, &InsectHouseState::CollectContractCommand);
  // Both actions check their own conditions again, so a tap that comes too late does no harm to
  // the maximum or the contract.
  model->AddAction = Bind(this, &InsectHouseState::BuyInsectCommand);
  model->AnimalSlot = Config().InsectIcon();
  model->CollectSlot = Config().InsectCollectIcon();
  model->InsectName = Config().InsectTitleName();
  // A function, since the price rises or falls with the insects owned in other houses too.
  model->GetInsectCost = Bind(this, &InsectHouseState::GetInsectCost);
  return model;
}

// A house without insects answers with the plain click, one with insects with a random tap clip.
// The tools bubble opens in either case, as it is where the first insect is bought.
void InsectHouseState::OnClick() {
  PlaySound(Model()->Insects() < 1 ? Config().ClickClip() : GetRandomItem(Config().TapClips()));
  ShowProgressBubble();
  _insectHouseBubblePresenter->ShowTarget();
}

void InsectHouseState::ShowProgressBubble() {
  if (!_contract) return Log::Error("[InsectHouseView]: no active contracts");
  // Without insects nothing is being brought, and a completed contract has no progress left to
  // show or speed up.
  if (Model()->Insects() < 1 || _contract->IsCompleted()) return;
  // The two bubbles exclude each other: one is hidden before the other is shown. Progress needs a
  // plant to fly to; without one the player is told what is missing.
  const bool hasPlant = HasNeededPlant();
  (hasPlant ? _remainBubblePresenter : _progressBubblePresenter)->HideTarget();
  (hasPlant ? _progressBubblePresenter : _remainBubblePresenter)->ShowTarget();
}

void InsectHouseState::HideBubbles() {
  // The plant bubble is left out on purpose of this list: it depends on the plants, and
  // TryShowPlantBubble alone shows or hides it.
  HideAll(_insectHouseBubblePresenter, _remainBubblePresenter, _progressBubblePresenter);
}

void InsectHouseState::TryShowPlantBubble() {
  // An empty house asks for no plant. The presenter is null while the state is not entered.
  if (Model()->Insects() < 1 || !_plantBubblePresenter) return;
  // Many messages lead here, so a bubble that is already visible is not shown again.
  if (HasNeededPlant())
    _plantBubblePresenter->HideTarget();
  else if (!_plantBubblePresenter->IsVisible())
    _plantBubblePresenter->ShowTarget();
}

// One that is still loading counts; one that has withered does not.
bool InsectHouseState::HasNeededPlant() const {
  // One plant is enough, of any kind in the list. A null ActiveState means that it is still
  // loading, and counting it keeps the bubble from flashing up meanwhile.
  for (const auto& config : _contractConfig->NeedItems)
    for (const auto& plant : LocationItemsUtility::Provider()->TryGetLocationItems(config->Uid()))
      if (!plant->ActiveState() || Is<InsectPlantState>(plant->RawState())) return true;
  return false;
}

}  // namespace Tidewell
