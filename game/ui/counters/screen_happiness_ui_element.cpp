/*
 * Shows one consumable's stored count and keeps it current while the element is shown. The start
 * of an effect, its end and a change of consumables all lead to the same recount, which reads the
 * store and not the message, so repeated messages cannot make the number drift. A landing of this
 * consumable also makes the icon swell, and a tap opens a tooltip with its name and description.
 * Without a configured consumable there is no count, swell or tooltip.
 */
#include "engine/scene/scene_object.h"
#include "game/core/global/localization_constants.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/counters/punching_counter.h"
#include "game/ui/rewards/effect_messages.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/rewards/reward_tooltip_models.h"
#include "game/ui/tooltips/tooltip_gestures.h"
#include "game/ui/widgets/progress/ui_progress_bar.h"

namespace Tidewell {

// The stored count of the happiness consumable; nothing is held back for what is still flying. A tap names it, as
// the counters of goods do.
class ScreenHappinessUiElement final : public PunchingCounter {
  void OnShow() override {
    if (_progressBar) _progressBar->SetAndUpdateModel(New<UiProgressBarModel>());
    EngineEvents() +=
        Message::Effect::Consumable::Begin::Subscribe(this, &ScreenHappinessUiElement::UpdateHappinessCount);
    EngineEvents() += Message::Effect::Consumable::End::Subscribe(this, &ScreenHappinessUiElement::OnEffectEnd);
    EngineEvents() +=
        Message::Other::UpdateConsumables::Subscribe(this, &ScreenHappinessUiElement::UpdateHappinessCount);
    // The messages report only later changes, so the count at the moment of showing is read here.
    UpdateHappinessCount();
    if (_happinessConfig)
      _naming = ShowOnTap<ConsumableTooltipModel>(*this, [&](ConsumableTooltipModel& tooltip) {
        namespace Masks = Global::Localization::Masks;
        tooltip.Title = Masks::GetKey(Masks::CONSUMABLE_NAME, _happinessConfig->Uid());
        tooltip.Description = Masks::GetKey(Masks::CONSUMABLE_DESCRIPTION, _happinessConfig->Uid());
      });
  }

  // The tap subscription is kept in a field and not added to EngineEvents(), so it is ended here
  // by hand.
  void OnHide() override { _naming.Reset(); }

  void OnEffectEnd(const Message::Effect::Consumable::End& landing) const {
    // Landings of other consumables arrive here too; comparing the ids keeps them from making this
    // icon swell.
    if (!_happinessConfig || !landing.Config || landing.Config->Uid() != _happinessConfig->Uid()) return;
    UpdateHappinessCount();
    DoPunchAnimation(_iconTransform);
  }

  void UpdateHappinessCount() const {
    if (_happinessConfig)
      _progressText->SetText(
          LocalizationUtility::ToGroupedString(ConsumableUtility::GetConsumableCount(_happinessConfig->Uid())));
  }

  Ref<UiProgressBar> _progressBar;
  Ref<TextTarget> _progressText;
  Ref<SceneObject> _iconTransform;
  Ref<ItemConsumableConfig> _happinessConfig;
  Subscription _naming;

  STORED(ScreenHappinessUiElement, PunchingCounter, _progressBar, _progressText, _iconTransform, _happinessConfig);
};

REGISTER_STORED(ScreenHappinessUiElement);

}  // namespace Tidewell
