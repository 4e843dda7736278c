#include "game/economy/consumables/counter/consumable_ui_element.h"

#include <algorithm>

#include "base/async/scope_guard.h"
#include "engine/canvas/controls/button.h"
#include "engine/scene/scene_object.h"
#include "game/commerce/bank/bank_messages.h"
#include "game/commerce/bank/commands/bank_commands.h"
#include "game/core/collections/lists.h"
#include "game/core/global/localization_constants.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/location/input/interaction/i_interaction_provider.h"
#include "game/services/localization/i_localization_service.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/rewards/effect_messages.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/rewards/reward_tooltip_models.h"
#include "game/ui/tooltips/tooltip_gestures.h"

namespace Tidewell {

Task<> ConsumableUiElement::OnCreateElement() {
  // A counter shown again heard none of the landings while it was away: nothing it knows of is flying.
  _flying = {};
  _fallingCosts.clear();
  _subscriptions += Message::Effect::Consumable::Begin::Subscribe(this, [this](const auto& piece) {
    if (!Counts(piece.Config)) return;
    if (piece.ConsumableEffectType == ConsumableEffectType::DefaultDropDown)
      return _fallingCosts.push_back(piece.Count);
    _flying.TakeOff(piece.Count);
  });
  _subscriptions += Message::Effect::Consumable::End::Subscribe(this, [this](const auto& piece) {
    if (!Counts(piece.Config) || Remove(_fallingCosts, piece.Count)) return;
    _flying.Land(piece.Count);
    UpdateCount();
  });
  // Every change shows, also while pieces fly: what flies is held back from the count, so a grant shows only as its
  // pieces land, and a spend at once. A piece that never lands, as one whose flight was cut off, cannot silence it.
  _subscriptions += Message::Other::UpdateConsumables::Subscribe(this, [this](const auto& update) {
    if (std::ranges::any_of(update.Consumables, [this](const auto& change) { return Counts(change.Config); }))
      UpdateCount();
  });
  _subscriptions += Message::Bank::ItemsNoveltyUpdated::Subscribe(this, [this](const auto& novelty) {
    if (_noveltyMarker && novelty.ConsumableUid == _consumableConfig->Uid())
      _noveltyMarker->SetActive(novelty.NewElementCount > 0);
  });

  if (_button) _subscriptions += _button->OnClick.Subscribe(this, &ConsumableUiElement::OnClick);
  // A counter that opens no bank names what it counts instead, at a tap, until the next one.
  if (!_button)
    _subscriptions += ShowOnTap<ConsumableTooltipModel>(*this, [&](ConsumableTooltipModel& tooltip) {
      namespace Masks = Global::Localization::Masks;
      tooltip.Title = Masks::GetKey(Masks::CONSUMABLE_NAME, _consumableConfig->Uid());
      tooltip.Description = Masks::GetKey(Masks::CONSUMABLE_DESCRIPTION, _consumableConfig->Uid());
    });
  // The digits are grouped as the language does, which may only arrive after the counter has shown.
  if (const auto texts = Session::Service::TryGet<ILocalizationService>())
    _subscriptions += texts->LanguageChangedEvent().Subscribe(this, &ConsumableUiElement::UpdateCount);

  UpdateCount();
  return SimpleUiElement::OnCreateElement();
}

Task<> ConsumableUiElement::OnDestroyElement() {
  _subscriptions.Clear();
  return SimpleUiElement::OnDestroyElement();
}

void ConsumableUiElement::UpdateCount() {
  const int held = ConsumableUtility::GetConsumableCount(_consumableConfig->Uid());
  _countText->SetText(LocalizationUtility::ToGroupedString(_flying.Shown(held)));
}

// Opens the bank of the counter's currency, once at a time, and never at the end of a drag.
void ConsumableUiElement::OnClick() {
  if (const auto interaction = Session::Provider::TryGet<IInteractionProvider>();
      interaction && interaction->IsDragNow())
    return;
  OpenBank().Forget();
}

Task<> ConsumableUiElement::OpenBank() {
  SetEnabled(false);
  const ScopeGuard enable([self = Ref<ConsumableUiElement>(this)] {
    if (Alive(self->Owner())) self->SetEnabled(true);
  });
  try {
    co_await BuyBankCurrencyCommand{.CommodityUid = _consumableConfig->Uid()}.Execute();
  } catch (const std::exception&) {
    // A bank closed without a purchase, or one that cannot open: the counter is simply usable again.
  }
}

void ConsumableUiElement::SetEnabled(bool isEnabled) {
  if (_button) _button->SetEnabled(isEnabled);
}

bool ConsumableUiElement::Counts(const Ref<IConfig>& config) const {
  return config && config->Uid() == _consumableConfig->Uid();
}

REGISTER_STORED(ConsumableUiElement);

}  // namespace Tidewell
