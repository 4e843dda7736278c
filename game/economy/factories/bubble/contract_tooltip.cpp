/*
 * Fills a tooltip with a product's title, duration, stock, costs and remaining completions, then
 * sets it beside its target. OnShow reads everything from the model and has AddCost clone one row
 * per cost from the slot template. Place comes after the content and runs again when the screen
 * changes.
 */
#include "game/economy/factories/bubble/contract_tooltip.h"

#include "base/text/format.h"
#include "engine/canvas/graphics/image.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/tooltip_utility.h"

namespace Tidewell {

// One of the goods that a product costs.
struct ContractTooltipSlot final : Component {
  Ref<Image> Ico;
  Ref<TextTarget> Counter;

  STORED(ContractTooltipSlot, Component, Ico, Counter);
};

class ContractTooltip final : public BaseUiElement<ContractTooltipModel> {
  void OnShow() override {
    const ContractTooltipModel& model = *Model();
    _titleText->SetLocalizationKey(model.TitleKey);
    // A single unit goes without its multiplier; the label appears from 2 up.
    _titleAmountText->Owner()->SetActive(model.TitleAmount > 1);
    _titleAmountText->SetText(LocalizationUtility::ToTimesString(model.TitleAmount));
    _durationText->SetText(model.Duration);
    // Called unchecked, so the model must set this function. CompletedCount, further down, may be
    // empty.
    _amountInStorage->SetText(LocalizationUtility::ToGroupedString(model.ConsumableInStorage()));
    _storage->SetActive(model.StorageIcon != nullptr);
    _storageImage->SetSprite(model.StorageIcon);
    for (const ConsumableInfo& cost : model.Config->CostConsumableInfos) AddCost(cost);

    _completedCounter->SetActive(model.MaxCompletedCount > 0);
    // Counts what is left, not what is done: a limit of 5 with 2 completed reads "3/5". An empty
    // function is not called, since that would throw std::bad_function_call.
    const std::string left =
        model.CompletedCount ? LocalizationUtility::ToGroupedString(model.MaxCompletedCount - model.CompletedCount())
                             : "";
    _completedCounterText->SetText(Format("{0}/{1}", left, model.MaxCompletedCount));
    // Texts and rows are in by now, as they can change the room that the tooltip takes.
    Place();
    EngineEvents() += PlaceAgainOnScreenChanges(Bind(this, &ContractTooltip::Place));
  }

  void Place() const {
    // The target is read from the model at each call, so a renewed placement goes by where it
    // stands then.
    PlaceBeside(*this, Model()->TargetRectTransform, _offset, BoundSnapType::AutoTopLeftRightBottom);
  }

  void AddCost(const ConsumableInfo& cost) const {
    const auto row = Instantiate(_slotTemplate, _slotsContainer);
    // The whole stock, not capped at the cost: 12 held for a cost of 5 reads "12/5".
    const int held = ConsumableUtility::GetConsumableCount(cost.ItemConsumableConfig->Uid());
    row->Ico->SetSprite(cost.ItemConsumableConfig->Icon());
    // Only the held number turns red when it falls short, as in 3 of 5. Holding exactly the cost
    // is enough.
    row->Counter->SetText(held < cost.Count ? Format("<color=#DD0000>{0}<color=#864e28>/{1}</color>", held, cost.Count)
                                            : Format("<color=#864e28>{0}/{1}</color>", held, cost.Count));
  }

  Ref<TextTarget> _titleText;
  Ref<TextTarget> _titleAmountText;
  Ref<TextTarget> _durationText;
  float _offset = 0;
  Ref<TextTarget> _amountInStorage;
  Ref<SceneObject> _slotsContainer;
  Ref<ContractTooltipSlot> _slotTemplate;
  Ref<Image> _storageImage;
  Ref<SceneObject> _storage;
  Ref<SceneObject> _completedCounter;
  Ref<TextTarget> _completedCounterText;

  STORED(ContractTooltip, BaseUiElement, _titleText, _titleAmountText, _durationText, _offset, _amountInStorage,
         _slotsContainer, _slotTemplate, _storageImage, _storage, _completedCounter, _completedCounterText);
};

REGISTER_STORED(ContractTooltipSlot);
REGISTER_STORED(ContractTooltip);

}  // namespace Tidewell
