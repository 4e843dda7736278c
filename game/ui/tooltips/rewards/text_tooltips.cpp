/*
 * Fills and places the tooltips that consist of a title and a description. A shared template base
 * sets both texts, places the element beside its model's target and repeats that on screen
 * changes; the derived classes call it from OnShow and add an arrow, a duration or a tag. Texts
 * are set before placing, because they decide the size.
 */
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/rewards/reward_tooltip_models.h"

namespace Tidewell {

// A tooltip of a title and a description.
template <class TModel>
class TitledTooltip : public BaseUiElement<TModel> {
protected:
  void SetTexts(const std::string& titleKey, const std::string& descriptionKey,
                const std::vector<LocalizationTag>& tags = {}) const {
    // Both strings are keys, and a blank one leaves the template's own key in force.
    _titleText->SetLocalizationKey(titleKey);
    // Tags precede the key, so the new description is never looked up without them.
    for (const LocalizationTag& tag : tags) _descriptionText->AddContextTag(tag);
    _descriptionText->SetLocalizationKey(descriptionKey);
  }

  // Also each time the screen changes size, for as long as it shows.
  void UpdateWorldPosition() {
    Place();
    // The base class depends on TModel, so its members are found only through `this->`.
    this->EngineEvents() += PlaceAgainOnScreenChanges(Bind(this, &TitledTooltip::Place));
  }

  // Runs after every placement, the repeated ones included, for what must follow the tooltip's
  // position.
  virtual void OnPlaced() const {}

  float _offset = 0;

private:
  void Place() const {
    // TModel must have a TargetRectTransform, whatever else it holds.
    PlaceBeside(*this, this->Model()->TargetRectTransform, _offset);
    OnPlaced();
  }

  Ref<TextTarget> _titleText;
  Ref<TextTarget> _descriptionText;

  STORED_INLINE(UiElementCore, _titleText, _descriptionText, _offset);
};

class ConsumableTooltip final : public TitledTooltip<ConsumableTooltipModel> {
  void OnShow() override {
    SetTexts(Model()->Title, Model()->Description, Model()->DescriptionTags);
    // Must precede the placing, which reads _offset. With 12 in the template, a model's 0 keeps 12
    // and a model's 30 replaces it.
    if (Model()->Offset != 0) _offset = Model()->Offset;
    UpdateWorldPosition();
  }

  // Done on each placement, so that the arrow still points at the target after the screen has
  // changed.
  void OnPlaced() const override { PointTailAt(*this, Model()->TargetRectTransform, _arrowUp, _arrowDown); }

  Ref<SceneObject> _arrowUp;
  Ref<SceneObject> _arrowDown;

  STORED(ConsumableTooltip, TitledTooltip, _arrowUp, _arrowDown);
};

class ContractPierTooltip final : public TitledTooltip<ContractPierTooltipModel> {
  void OnShow() override {
    SetTexts(Model()->TitleKey, Model()->DescriptionKey);
    // A missing duration and one of zero are treated alike: both hide the duration's object, while
    // 90 seconds shows it.
    const TimeSpan duration = Model()->Duration.value_or(TimeSpan::zero());
    _durationText->Owner()->SetActive(duration != TimeSpan::zero());
    _durationText->SetText(LocalizationUtility::Durations().ToTimeStringLocalized(duration));
    UpdateWorldPosition();
  }

  Ref<TextTarget> _durationText;

  STORED(ContractPierTooltip, TitledTooltip, _durationText);
};

class LevelTooltip final : public TitledTooltip<LevelTooltipModel> {
  void OnShow() override {
    // The single tag is wrapped in a list, as SetTexts expects.
    SetTexts(Model()->TitleKey, Model()->DescriptionKey, {Model()->DescriptionTag});
    UpdateWorldPosition();
  }

  STORED(LevelTooltip, TitledTooltip);
};

REGISTER_STORED(ConsumableTooltip);
REGISTER_STORED(ContractPierTooltip);
REGISTER_STORED(LevelTooltip);

}  // namespace Tidewell
