/*
 * Draws the tooltips for running boosters. With one booster, the texts come ready in the model and
 * are set once on show. With several, the list tooltip turns each module into a slot model, and
 * each slot reads its module and keeps a countdown of its own. Both tooltips share Place, which
 * runs when they appear and again on screen changes.
 */
#include "engine/canvas/graphics/image.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/core/timers/timer.h"
#include "game/economy/boosters/booster_module.h"
#include "game/economy/boosters/interface/booster_tooltip_models.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/lists/list_target.h"

namespace Tidewell {

// A tooltip that stands beside a badge, and points at it.
template <class TModel>
class BaseBoosterTooltip : public BaseUiElement<TModel> {
protected:
  // The model is read through its base type, so the same placing serves each tooltip model derived
  // from it. The arrows are left as they are unless the model asks for them.
  void Place() const {
    const BaseBoosterTooltipModel& model = *this->Model();
    PlaceBeside(*this, model.TargetTransform, _offset, model.SnapType);
    if (model.ShowArrows) PointTailAt(*this, model.TargetTransform, _arrowUp, _arrowDown);
  }

private:
  float _offset = 0;
  Ref<SceneObject> _arrowDown;
  Ref<SceneObject> _arrowUp;

  STORED_INLINE(UiElementCore, _offset, _arrowDown, _arrowUp);
};

// Explains one running booster.
class BoosterTooltip final : public BaseBoosterTooltip<BoosterTooltipModel> {
  void OnShow() override {
    Place();
    // The target can move when the screen changes, and without this the tooltip would stay at its
    // old place.
    EngineEvents() += PlaceAgainOnScreenChanges(Bind(this, &BoosterTooltip::Place));
    _titleText->SetLocalizationKey(Model()->TitleKey);
    _descriptionText->SetLocalizationKey(Model()->DescriptionKey);
    _labelText->SetText(Model()->Label);
  }

  Ref<TextTarget> _titleText;
  Ref<TextTarget> _descriptionText;
  Ref<TextTarget> _labelText;

  STORED(BoosterTooltip, BaseBoosterTooltip, _titleText, _descriptionText, _labelText);
};

// One line of the tooltip that lists several, with its own countdown.
class BoosterEffectTooltipSlot final : public BaseUiElement<BoosterEffectTooltipSlotModel> {
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    const IBoosterModule& booster = *Model()->Module;
    _descriptionText->SetLocalizationKey(booster.DescriptionKey());
    _icon->SetSprite(booster.Icon());
    // The label's whole object is switched off when the text is empty, so that nothing attached to
    // it is left showing.
    _labelText->Owner()->SetActive(!booster.Label().empty());
    _labelText->SetText(booster.Label());

    // With no time left there is nothing to count: the timer view is hidden, and _timer stays
    // null, which OnDestroy allows for.
    if (booster.EffectExpirationInterval() <= TimeSpan::zero()) co_return _timerView->SetActive(false);
    _timer = Timer::Create(1s, Repeat::Yes);
    _timer->CompletedEvent.Subscribe(this, &BoosterEffectTooltipSlot::UpdateTimer).Detach();
    // The first tick comes a second after the start, so the text is filled in at once.
    UpdateTimer();
  }

  void OnDestroy() override {
    // The timer repeats without end, so it has to be released here or it would go on calling a
    // destroyed slot.
    if (_timer) _timer->Release();
    BaseUiElement::OnDestroy();
  }

  void UpdateTimer() const {
    // The interval is negative once the end has passed; 2 seconds late still shows as zero. The
    // time is asked of the module on each tick, so an extended booster shows its new end.
    const TimeSpan timeLeft = std::max(Model()->Module->EffectExpirationInterval(), TimeSpan::zero());
    _timerText->SetText(LocalizationUtility::Durations().ToTimeStringLocalized(timeLeft));
  }

  Ref<TextTarget> _descriptionText;
  Ref<TextTarget> _labelText;
  Ref<Image> _icon;
  Ref<SceneObject> _timerView;
  Ref<TextTarget> _timerText;
  Ref<Timer> _timer;

  STORED(BoosterEffectTooltipSlot, BaseUiElement, _descriptionText, _labelText, _icon, _timerView, _timerText);
};

// Lists the boosters that run.
class BoosterMultipleTooltip final : public BaseBoosterTooltip<BoosterMultipleTooltipModel> {
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    Place();
    EngineEvents() += PlaceAgainOnScreenChanges(Bind(this, &BoosterMultipleTooltip::Place));

    std::vector<Ref<BoosterEffectTooltipSlotModel>> slots;
    // The slots follow the order of the modules in the model.
    for (const auto& booster : Model()->Boosters)
      slots.emplace_back(New<BoosterEffectTooltipSlotModel>())->Module = booster;
    _listContainer->SetData(_boosterViewTemplate, slots);
  }

  Ref<BoosterEffectTooltipSlot> _boosterViewTemplate;
  Ref<ListTarget> _listContainer;

  STORED(BoosterMultipleTooltip, BaseBoosterTooltip, _boosterViewTemplate, _listContainer);
};

REGISTER_STORED(BoosterTooltip);
REGISTER_STORED(BoosterEffectTooltipSlot);
REGISTER_STORED(BoosterMultipleTooltip);

}  // namespace Tidewell
