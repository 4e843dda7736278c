/*
 * Keeps the button's lock, energy count and novelty marker in step with the game, and opens the
 * switch popup on a tap. Creation fetches the services, subscribes to messages if the current
 * location is the town, then computes the first state. Message handlers lead back to
 * CheckAvailable, RefreshEnergy or UpdateNoveltyMarker, which read the current values afresh. The
 * condition and the energy capacity are awaited, so their results are applied only after checking
 * that the element is still there. Destruction cancels and unsubscribes, leaving the element ready
 * to be created again.
 */
#include "game/location/interface/screen_location_button.h"

#include <algorithm>

#include "base/math/color.h"
#include "base/text/format.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "game/core/global/global.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/energy/energy_consumable_config.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/economy/levels/user_level_messages.h"
#include "game/location/config/location_config.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/switching/location_switch_commands.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/narrative/nodes/value_pair.h"
#include "game/narrative/quests/quest_messages.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/targets/button_target.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/texts/flying_text_commands.h"

namespace Tidewell {

namespace {

// A string that does not parse as a colour falls back to white.
const Color LowEnergy = Color::FromHex("#ff5a4a").value_or(Color::White());
const Color FullEnergy = Color::FromHex("#8cf05a").value_or(Color::White());

// Configs are matched by uid, so two different objects for the same consumable count as equal; a
// null on either side is no match.
bool IsEnergy(const Ref<IConsumableConfig>& config, const Ref<EnergyConsumableConfig>& energy) {
  return config && energy && config->Uid() == energy->Uid();
}

}  // namespace

// Relies on _locationManager, which is held only between creation and destruction; outside that
// span the answer is false.
bool ScreenLocationButton::ShowEnergyPanel() const {
  return _locationManager && _locationManager->GetCurrentLocationUid() == Global::Config::TownLocation()->Uid();
}

Task<> ScreenLocationButton::OnCreateElement() {
  _locationManager = Session::Service::TryGet<ILocationService>();
  // A new source for each creation: the previous one was cancelled on destruction, and
  // CheckCondition would discard its results under it.
  _cancellationTokenSource = CancellationSource();
  _energyConfig = As<EnergyConsumableConfig>(Global::Config::Consumable::GetEnergyConfig());
  // The emptiness test keeps a repeated creation from subscribing twice. Outside the town none of
  // these messages is heard, so lock and marker keep what creation gave them.
  if (ShowEnergyPanel() && _compositeDisposable.IsEmpty()) {
    _flying = {};  // Shown again, it heard none of the landings while it was away.
    _compositeDisposable += Message::Effect::Consumable::Begin::Subscribe(this, &ScreenLocationButton::OnEffectBegin);
    _compositeDisposable += Message::Effect::Consumable::End::Subscribe(this, &ScreenLocationButton::OnEffectEnd);
    _compositeDisposable +=
        Message::Other::UpdateConsumables::Subscribe(this, &ScreenLocationButton::OnConsumablesChanged);
    _compositeDisposable +=
        Message::Other::PersistentDataUpdated::Subscribe(this, &ScreenLocationButton::CheckAvailable);
    _compositeDisposable += Message::Quest::Started::Subscribe(this, &ScreenLocationButton::CheckAvailable);
    _compositeDisposable += Message::UserLevel::Increased::Subscribe(this, &ScreenLocationButton::CheckAvailable);
    _compositeDisposable +=
        Message::Location::Event::ModuleStarted::Subscribe(this, &ScreenLocationButton::UpdateNoveltyMarker);
    RefreshEnergy();
  }
  // Starts unlocked, because the condition may answer only later and UpdateNoveltyMarker does
  // nothing while the button is locked.
  SetAvailable(true);
  CheckAvailable();
  UpdateNoveltyMarker();
  if (_button) EngineEvents() += _button->OnClick().Subscribe(this, &ScreenLocationButton::OnButtonClick);
  return SimpleUiElement::OnCreateElement();
}

Task<> ScreenLocationButton::OnDestroyElement() {
  // Cancelled first, so that a condition check still waiting cannot change the button afterwards.
  _cancellationTokenSource.Cancel();
  // Clearing also makes IsEmpty true again, which lets the next creation subscribe.
  _compositeDisposable.Clear();
  _locationManager = nullptr;
  return SimpleUiElement::OnDestroyElement();
}

// Only the look changes: a locked button still hears the tap, and answers it with a notice.
void ScreenLocationButton::SetAvailable(bool available) {
  _available = available;
  if (_button) _button->SetInteractable(available, true);
  if (_energyPanel) _energyPanel->SetActive(ShowEnergyPanel() && _available);
}

void ScreenLocationButton::CheckAvailable() {
  const auto levels = Session::Provider::TryGet<IUserLevelProvider>();
  const int level = levels ? levels->LevelCount() : 0;
  // From the forced level on, the condition is no longer asked. With the default of 6, level 5
  // checks it and level 6 unlocks outright. No level provider counts as level 0, and a button
  // without a condition is open at any level.
  if (level < _forcedUnlockButtonLevel && _openCondition)
    CheckCondition().Forget();
  else
    SetAvailable(true);
}

Task<> ScreenLocationButton::CheckCondition() {
  const CheckResult result = co_await _openCondition->Check(false, false, _cancellationTokenSource.Token());
  if (!_cancellationTokenSource.IsCancelled()) SetAvailable(result.Result);
}

void ScreenLocationButton::UpdateNoveltyMarker() {
  // While locked, the marker and its number keep their last state.
  if (!_available) return;
  const size_t count = LocationUtility::GetNoveltyEventLocations().size();
  if (_noveltyMarker) _noveltyMarker->SetActive(count > 0);
  if (_newLocationQuantity) _newLocationQuantity->SetText(LocalizationUtility::ToGroupedString(count));
}

// Red when nearly out, white while below the capacity, green at or above it.
Task<> ScreenLocationButton::UpdateEnergyCount() {
  if (!_energyConfig) co_return;
  const EnergyCapacity capacity = co_await _energyConfig->GetCapacity();
  // The owner may have been destroyed during the await.
  if (!Alive(Owner()) || !_energyQuantity) co_return;
  // The amount comes through _flying, which the effect handlers adjust, and not straight from the
  // capacity's count.
  const int shown = _flying.Shown(capacity.Count);
  // The low test comes first and wins over the others. With a capacity of 30, 5 is red "5/30", 12
  // is white "12/30" and 30 is green "30" without the fraction; with a capacity of 4, a full 4
  // would still be red.
  _energyQuantity->SetColor(shown <= MIN_ENERGY ? LowEnergy : shown < capacity.Capacity ? Color::White() : FullEnergy);
  _energyQuantity->SetText(shown < capacity.Capacity ? LocalizationUtility::ToGroupedFraction(shown, capacity.Capacity)
                                                     : LocalizationUtility::ToGroupedString(shown));
}

void ScreenLocationButton::OnEffectBegin(const Message::Effect::Consumable::Begin& message) {
  if (!message.Config || !_energyConfig || message.Config->Uid() != _energyConfig->Uid()) return;
  // Recorded before the refresh, so that the redraw already takes it into account.
  _flying.TakeOff(message.Count);
  RefreshEnergy();
}

void ScreenLocationButton::OnEffectEnd(const Message::Effect::Consumable::End& message) {
  // Liveness is tested here, beyond null, before either config is read.
  if (!Alive(message.Config) || !Alive(_energyConfig) || message.Config->Uid() != _energyConfig->Uid()) return;
  _flying.Land(message.Count);
  RefreshEnergy();
  DoPunchAnimation();
}

void ScreenLocationButton::OnConsumablesChanged(const Message::Other::UpdateConsumables& message) {
  for (const auto& change : message.Consumables)
    if (IsEnergy(change.Config, _energyConfig)) RefreshEnergy();
}

void ScreenLocationButton::OnButtonClick() {
  if (_available) {
    ShowLocationSwitchPopupCommand().Execute().Forget();
    return;
  }
  // Without a living pivot the notice appears at the button itself.
  const Vector3 at = _flyingTextPivot && Alive(_flyingTextPivot) ? _flyingTextPivot->Position() : Owner()->Position();
  // As the shop's cards, it names the level from which it opens, when it opens for good; "soon" would say nothing.
  ShowUiFlyingTextCommand("location.button.from_level", at,
                          ValuePair("level", std::to_string(_forcedUnlockButtonLevel)), UiElementLayer::Default)
      .Execute()
      .Forget();
}

void ScreenLocationButton::DoPunchAnimation() const {
  if (!_energyIcon) return;
  // Each half takes half the duration: by default 0.075 seconds up to 1.2 and 0.075 back. The way
  // back ends at exactly 1, whatever scale the icon had before.
  const float half = _animationDuration / 2;
  New<Sequence>()
      ->Append(Tweens::Scale(_energyIcon, _animationScaleModifier, half))
      ->Append(Tweens::Scale(_energyIcon, 1, half)->SetEase(Easing::OutElastic))
      ->SetTarget(_energyIcon);
}

REGISTER_STORED(ScreenLocationButton);

}  // namespace Tidewell
