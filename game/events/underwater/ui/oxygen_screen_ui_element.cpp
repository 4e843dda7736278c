/*
 * Shows the oxygen held, less what is still flying towards the counter, and keeps it current
 * through messages. Consumable updates, take-offs and landings each lead to `UpdateUi`, which
 * reads the count afresh instead of adding up changes. The generator's tick separately drives the
 * countdown, whose panel opens with the bank.
 */
#include "game/events/underwater/ui/oxygen_screen_ui_element.h"

#include <algorithm>

#include "engine/canvas/controls/button.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "game/commerce/bank/commands/bank_commands.h"
#include "game/core/global/global.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/core/time/duration_text.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/energy/consumable_generator_module.h"
#include "game/events/locations/event_locations_extensions.h"
#include "game/events/locations/i_event_locations_provider.h"
#include "game/events/underwater/module/underwater_location_module.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/rewards/effect_messages.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/progress/ui_progress_bar.h"

namespace Tidewell {

REGISTER_STORED(OxygenScreenUiElement);

namespace {

// Looks the module up by the current location, so it is the event being played that counts. Null
// when the session has no provider.
Ref<IUnderwaterLocationModule> RunningUnderwaterModule() {
  const auto provider = Session::Provider::TryGet<IEventLocationsProvider>();
  if (!provider) return nullptr;
  return EventLocationsExtensions::GetLocation<IUnderwaterLocationModule>(*provider,
                                                                          LocationUtility::GetCurrentLocationUid());
}

}  // namespace

// The count is what the player really holds, flights included, and it may exceed the maximum.
std::pair<int, int> OxygenScreenUiElement::GetCapacity() const {
  if (!_underwaterModule || !_itemConsumableConfig) return {0, 0};
  return {ConsumableUtility::GetConsumableCount(_itemConsumableConfig->Uid()), _underwaterModule->MaxOxygen()};
}

// Judged by the real count, not the shown one, so the colour can change before the number catches
// up. With a `_minValue` of 10 and a maximum of 30, 10 is low, 11 to 29 white and 30 full. The low
// test comes first, so (0, 0) is low, and so is a full count when the maximum is no more than
// `_minValue`.
Color OxygenScreenUiElement::CountColor() const {
  const auto [count, maximum] = GetCapacity();
  if (count <= _minValue) return LowColor;
  return count < maximum ? Color::White() : FullColor;
}

// Compared by uid, so another config object for the same consumable matches. False once the
// element has dropped its own config.
bool OxygenScreenUiElement::IsOxygen(const Ref<IConsumableConfig>& config) const {
  return config && _itemConsumableConfig && config->Uid() == _itemConsumableConfig->Uid();
}

Task<> OxygenScreenUiElement::OnCreateElement() {
  // The module and config come first, since `GetCapacity` gives (0, 0) until both are set and the
  // `UpdateUi` below would draw that.
  _underwaterModule = RunningUnderwaterModule();
  _itemConsumableConfig = Global::Config::Consumable::GetOxygenConfig();
  if (_progressBar) _progressBar->SetAndUpdateModel(New<UiProgressBarModel>());
  _flying = {};  // Shown again, it heard none of the landings while it was away.
  UpdateUi();
  using namespace Message;
  EngineEvents() += Other::UpdateConsumables::Subscribe(this, [this](const Other::UpdateConsumables& update) {
    if (std::ranges::any_of(update.Consumables, [this](const auto& change) { return IsOxygen(change.Config); }))
      UpdateUi();
  });
  EngineEvents() += Effect::Consumable::Begin::Subscribe(this, [this](const Effect::Consumable::Begin& flight) {
    if (!IsOxygen(flight.Config)) return;
    _flying.TakeOff(flight.Count);
    UpdateUi();
  });
  EngineEvents() += Effect::Consumable::End::Subscribe(this, [this](const Effect::Consumable::End& flight) {
    if (!IsOxygen(flight.Config)) return;
    _flying.Land(flight.Count);
    UpdateUi();
    PlayAnimation();
  });
  for (const auto& button : _buttons)
    if (button) EngineEvents() += button->OnClick.Subscribe(this, [this] { OpenBank().Forget(); });
  // Without regeneration there is no generator, and nothing to count down.
  if (const auto generator = _underwaterModule ? _underwaterModule->OxygenGenerator() : nullptr)
    _tick = generator->TickEvent.Subscribe(this, &OxygenScreenUiElement::UpdateRegenerationTimer);
  // The panel starts hidden whatever state it was stored in; only `OpenBank` brings it up.
  HideRegenerationInfo();
  return {};
}

Task<> OxygenScreenUiElement::OnDestroyElement() {
  // The tick is held in its own field, not in `EngineEvents()`, and is dropped here by hand.
  _tick = {};
  if (const auto tween = std::exchange(_tween, nullptr)) tween->Kill();
  // From here `GetCapacity` gives (0, 0) and `IsOxygen` is false for late callers.
  _itemConsumableConfig = nullptr;
  return {};
}

void OxygenScreenUiElement::UpdateUi() {
  const auto [count, maximum] = GetCapacity();
  // The text and the bar both follow this number: 15 shown against a maximum of 20 fills the bar
  // to 0.75.
  _shownCount = _flying.Shown(count);
  if (_textCount) {
    _textCount->SetColor(CountColor());
    _textCount->SetText(LocalizationUtility::ToGroupedString(_shownCount));
  }
  // Nothing to fill towards while no event holds a maximum.
  if (_progressBar && _progressBar->Model())
    _progressBar->Model()->SetNormalizedValue(
        maximum > 0 ? std::clamp(static_cast<float>(_shownCount) / static_cast<float>(maximum), 0.0f, 1.0f) : 0.0f);
}

void OxygenScreenUiElement::PlayAnimation() {
  // A landing during a bounce ends the running tween first, so two never scale the icon at once.
  if (const auto tween = std::exchange(_tween, nullptr)) tween->Kill();
  if (!_icon) return;
  const auto scale = [this](float to) {
    return Tweens::Scale(_icon, to, _animationDuration / 2)->SetEase(Easing::OutElastic);
  };
  // Up and back take half the duration each: with the defaults, 0.4 to reach 1.2 and 0.4 to return
  // to 1.
  _tween = New<Sequence>()->Append(scale(_animationScale))->Append(scale(1));
  _tween->OnComplete(Bind(this, [this] { _tween = nullptr; }));
}

void OxygenScreenUiElement::TryShowRegenerationInfo() {
  // At or above the maximum there is no next unit to wait for, so the panel stays as it is.
  const auto [count, maximum] = GetCapacity();
  if (_regenerationPanel && count < maximum) _regenerationPanel->SetActive(true);
}

void OxygenScreenUiElement::HideRegenerationInfo() {
  if (_regenerationPanel) _regenerationPanel->SetActive(false);
}

// Runs on every tick, even with the panel hidden, so the text is kept up to date for the next
// opening. Reaching the maximum hides the panel even while the bank is open, and a later drop does
// not bring it back until `OpenBank` runs again.
void OxygenScreenUiElement::UpdateRegenerationTimer(TimeSpan left) {
  const auto [count, maximum] = GetCapacity();
  if (count >= maximum) return HideRegenerationInfo();
  if (_regenerationTimer) _regenerationTimer->SetText(LocalizationUtility::Durations().ToTimeStringLocalized(left));
}

Task<> OxygenScreenUiElement::OpenBank() {
  // Keeps the object in memory across the wait. The element may still be destroyed meanwhile,
  // hence the `Alive` test before its panel is touched.
  const Ref<OxygenScreenUiElement> held = this;
  TryShowRegenerationInfo();
  co_await SafeAwait(BuyBankConsumableCommand{_itemConsumableConfig}.Execute(), Token(), LogFailure::No);
  if (Alive(held)) HideRegenerationInfo();
}

}  // namespace Tidewell
