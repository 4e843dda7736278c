#include "game/economy/consumables/counter/consumable_ui_element.h"

#include "base/async/scope_guard.h"
#include "engine/canvas/controls/button.h"
#include "engine/scene/scene_object.h"
#include "game/commerce/bank/bank_messages.h"
#include "game/commerce/bank/commands/bank_commands.h"
#include "game/core/collections/lists.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/location/input/interaction/i_interaction_provider.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/rewards/effect_messages.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

Task<> ConsumableUiElement::OnCreateElement() {
  _subscriptions += Message::Effect::Consumable::Begin::Subscribe(this, [this](const auto& piece) {
    if (!Counts(piece.Config)) return;
    if (piece.ConsumableEffectType == ConsumableEffectType::DefaultDropDown)
      return _fallingCosts.push_back(piece.Count);
    _deltaCount -= piece.Count;
    _isEffectActive = true;
  });
  _subscriptions += Message::Effect::Consumable::End::Subscribe(this, [this](const auto& piece) {
    if (!Counts(piece.Config) || Remove(_fallingCosts, piece.Count)) return;
    // A piece that took off before this counter was made has not been held back.
    _deltaCount = std::min(0, _deltaCount + piece.Count);
    _isEffectActive = false;
    UpdateCount();
  });
  _subscriptions += Message::Other::UpdateConsumables::Subscribe(this, [this](const auto& update) {
    for (const auto& change : update.Consumables)
      if (!_isEffectActive && Counts(change.Config)) UpdateCount();
  });
  _subscriptions += Message::Bank::ItemsNoveltyUpdated::Subscribe(this, [this](const auto& novelty) {
    if (_noveltyMarker && novelty.ConsumableUid == _consumableConfig->Uid())
      _noveltyMarker->SetActive(novelty.NewElementCount > 0);
  });

  if (_button) _subscriptions += _button->OnClick.Subscribe(this, &ConsumableUiElement::OnClick);

  UpdateCount();
  return SimpleUiElement::OnCreateElement();
}

Task<> ConsumableUiElement::OnDestroyElement() {
  _subscriptions.Clear();
  return SimpleUiElement::OnDestroyElement();
}

void ConsumableUiElement::UpdateCount() {
  const int held = ConsumableUtility::GetConsumableCount(_consumableConfig->Uid());
  _countText->SetText(LocalizationUtility::ToGroupedString(std::max(0, held + _deltaCount)));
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
