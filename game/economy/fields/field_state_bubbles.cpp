/*
 * Gives the field its three bubbles: speed-up progress, harvest and the choice of crops. They are
 * made once per entry, and their models mostly hold callbacks, so each showing asks for the
 * contract, price and time of that moment. ShowBubble picks one by the state of the contract, and
 * a press leads back to Plant, Harvest or SpeedUp. The time functions at the end serve both the
 * progress bubble and the view's growth.
 */
#include "base/text/format.h"
#include "engine/loop/engine.h"
#include "game/core/global/global.h"
#include "game/core/global/localization_constants.h"
#include "game/core/log/log.h"
#include "game/economy/boosters/booster_utility.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/fields/field_bubble.h"
#include "game/economy/fields/field_state.h"
#include "game/economy/tools/tools_bubble_presenter.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/location_items/contracts/contract_timer_handler.h"
#include "game/location_items/contracts/item_contracts_time_presenter.h"
#include "game/location_items/contracts/time_costs_config.h"
#include "game/location_items/item/location_item.h"
#include "game/profile/items/contract.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/ui/bubbles/speed_up/speed_up_memory.h"
#include "game/ui/bubbles/speed_up/speed_up_time_bubble.h"
#include "game/ui/bubbles/tools/icon_bubble.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

namespace {

// The next field's row of crops opens where the last was left.
struct CropsRow final : EngineModule {
  std::optional<float> Position;
};

constexpr char NoActiveContractConfig[] = "Not found active contract config";

}  // namespace

// Needs the contract presenter and the life timer to exist already, as the models take them here.
// The timer stays null for a field that never wears out.
void FieldState::CreateBubbles() {
  _progressBubblePresenter = New<BaseBubblePresenter>(ProgressBubbleModel());
  _collectBubblePresenter = New<ToolsBubblePresenter>(CollectBubbleModel(), Config().CollectBubbleViewReference());
  _cropsBubblePresenter = New<ToolsBubblePresenter>(CropsBubbleModel());
}

Ref<BaseUiElementModel> FieldState::ProgressBubbleModel() {
  const auto model = New<SpeedUpTimeBubbleModel>();
  Anchor(*model, PivotType::Bottom);
  // The title is looked up when asked for, because one bubble serves crop after crop; the
  // contract's id is also the key of the crop's name.
  model->GetTitleLocalizationKey = Bind(this, [this] {
    return Global::Localization::Masks::GetKey(Global::Localization::Masks::CONSUMABLE_NAME, _activeContract->Id);
  });
  model->TimeToFinish = Bind(this, &FieldState::TimeToReady);
  model->TotalTime = Bind(this, &FieldState::Duration);
  // Asked for anew at each call, since the timer belongs to the present contract; null when the
  // presenter has none.
  model->Timer = Bind(_contractPresenter, [presenter = _contractPresenter.Get()] {
    const auto soonest = presenter->GetMinContractTimer();
    return soonest ? soonest->GetTimer() : nullptr;
  });
  model->LifetimeTimer = _timer;
  model->SpeedUpCost = Bind(this, &FieldState::SpeedUpCost);
  model->SpeedUpAction = Bind(this, &FieldState::SpeedUp);
  model->GetConfirmed = Bind(this, &FieldState::IsSpeedUpConfirmed);
  model->BoosterUid = BoosterUid();
  return model;
}

Ref<BaseUiElementModel> FieldState::CollectBubbleModel() {
  const auto model = New<IconBubbleModel>();
  Anchor(*model, PivotType::Center);
  // The harvest's task is returned to the bubble, and OpenNext::Yes lets the player go on from
  // field to field.
  model->OnClick = Bind(this, [this] { return Harvest(OpenNext::Yes); });
  model->ToolType = ToolType::Sickle;
  model->TooltipText = Global::Localization::Keys::ACTION_SICKLE_TOOLTIP;
  return model;
}

Ref<BaseUiElementModel> FieldState::CropsBubbleModel() {
  const auto model = New<FieldBubbleModel>();
  Anchor(*model, PivotType::Top);
  // Worked out at each call, so that the counts and the player's level are current.
  model->GetContracts = Bind(this, &FieldState::AvailableCrops);
  model->GetItemsListPosition = [] { return Engine::Module<CropsRow>().Position; };
  model->UpdateItemsListPosition = [](float position) { Engine::Module<CropsRow>().Position = position; };
  model->CropPlanted = Bind(this, [this](const std::string& contractId) {
    Plant(contractId, OpenNext::Yes).Forget();
    Message::Ui::BubbleSlot::Clicked::Publish(Model(), _activeContractConfig);
  });
  model->LifetimeTimer = _timer;
  return model;
}

// The pivot is fetched from the view when the bubble asks for it, not stored as a position here.
void FieldState::Anchor(BaseUiElementModel& model, PivotType pivot) {
  model.GetPivot = Bind(this, [this, pivot] { return _view->GetPivot(pivot); });
  model.RootLocationItemUid = Model()->Uid();
}

// Goes by the presenter's first contract, the same one that Plant starts, and an empty contract is
// what opens the choice of crops.
void FieldState::ShowBubble() {
  PlaySound(Config().ClickSound());
  const Ref<Contract> contract = _contractPresenter->GetFirstOrDefaultContract();
  if (!contract)
    Log::Error("[FieldState ShowBubble, no Contracts");
  else if (contract->IsProcessing())
    _progressBubblePresenter->ShowTarget();
  else if (contract->IsCompleted())
    _collectBubblePresenter->ShowTarget();
  else if (contract->IsEmpty())
    _cropsBubblePresenter->ShowTarget();
  else
    Log::Error(Format("[{0} invalid contract state: {1}, {2}, {3}, {4}", "FieldState", contract->Processing,
                      contract->Complete, contract->TimestampLegacy, contract->Id));
}

// May be called when no bubbles exist, hence the null check. The list holds its own references, so
// a presenter lives on while it is being hidden even if its member is cleared.
void FieldState::HideBubbles() {
  for (const auto& presenter : {_progressBubblePresenter, _collectBubblePresenter, _cropsBubblePresenter})
    if (presenter) presenter->HideTarget();
}

// Works through pointers to the members, so that the members themselves become null, and before
// Dispose runs: a HideBubbles called from there passes over the one being disposed.
void FieldState::DisposeBubbles() {
  for (auto* presenter : {&_progressBubblePresenter, &_collectBubblePresenter, &_cropsBubblePresenter})
    if (*presenter) std::exchange(*presenter, nullptr)->Dispose();
}

// Every crop that is unlocked, and then the one that will be next.
std::vector<CropChoice> FieldState::AvailableCrops() const {
  // The player's level is kept as the count of a consumable, like coins or seeds.
  const int playerLevel = ConsumableUtility::GetConsumableCount(Global::Config::Consumable::GetLevelConfig()->Uid());
  std::vector<CropChoice> crops;
  std::optional<CropChoice> nextLocked;
  for (const auto& config : _contractConfigs) {
    // A config that yields no crop is logged and left out, and the others are still offered.
    const auto crop = CropChoice{config}.Crop();
    if (!crop) {
      Log::Error("[FieldState]: ShowPlantBubble invalid config " + config->Uid());
      continue;
    }
    // A crop whose level equals the player's is already unlocked. Unlocked crops keep the config's
    // order. At level 5, crops of levels 1, 7, 4 and 6 give 1, 4 and then 6: 7 is noted first as
    // the next one, and 6 replaces it.
    const CropChoice choice{config, ConsumableUtility::GetConsumableCount(crop->Uid()), crop->Level() <= playerLevel};
    if (choice.Available)
      crops.push_back(choice);
    else if (!nextLocked || crop->Level() < nextLocked->Crop()->Level())
      nextLocked = choice;
  }
  if (nextLocked) crops.push_back(*nextLocked);
  return crops;
}

Task<bool> FieldState::IsSpeedUpConfirmed() {
  return SpeedUpMemory::Of<FieldState>().IsConfirmed(BoosterUid(), _activeContract->Id);
}

// The price follows the time still left and is never below 0. Without a config or its time costs
// the result is 0, with an error logged.
int FieldState::SpeedUpCost() const {
  if (_activeContractConfig && _activeContractConfig->TimeCostsConfig)
    return std::max(0, _activeContractConfig->TimeCostsConfig->GetCost(TimeToReady()));
  Log::Error(_activeContractConfig ? "Not found time cost config" : NoActiveContractConfig);
  return 0;
}

// Zero stands for no time left. A missing contract is logged, but a missing presenter is not, for
// it is null whenever the field is not entered.
TimeSpan FieldState::TimeToReady() const {
  if (!_activeContract) Log::Error(NoActiveContractConfig);
  return _activeContract && _contractPresenter ? _contractPresenter->GetTimeToReady(_activeContract) : TimeSpan();
}

// Zero when no config is set; the view then shows the crop as ripe and does not divide by the
// duration.
TimeSpan FieldState::Duration() const {
  if (!_activeContractConfig) Log::Error(NoActiveContractConfig);
  return _activeContractConfig ? _activeContractConfig->Duration() : TimeSpan();
}

std::string FieldState::BoosterUid() const { return BoosterUtility::GetConsumableBoosterUid(*Parent()); }

}  // namespace Tidewell
