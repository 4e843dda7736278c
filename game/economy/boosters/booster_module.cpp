/*
 * Keeps the config and effect of one running booster and announces its start and end. Both fields
 * change before a message is published, so a listener that asks the tracker sees the new state.
 * Running out of time clears nothing by itself: that takes a call to Deactivate.
 */
#include "game/economy/boosters/booster_module.h"

#include "game/core/log/log.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/boosters/booster_configs.h"
#include "game/economy/boosters/booster_messages.h"

namespace Tidewell {

void BoosterTrackerModule::Activate(BoosterEffect effect, const Ref<ITemporaryBoosterConfig>& config,
                                    const std::string& source, bool replaced) {
  _currentEffect = effect;
  _config = config;
  Message::Booster::Activated::Publish(config, source, effect, replaced);
}

void BoosterTrackerModule::Deactivate(TemporaryBoosterEndReason reason, bool isSkippedBooster) {
  // Both are moved out first, and the message below is built from these local copies.
  const auto config = std::exchange(_config, nullptr);
  const auto effect = std::exchange(_currentEffect, std::nullopt);
  // A call with nothing running keeps the effect that ended before.
  if (effect) _deactivatedEffect = effect;

  if (config && effect)
    Message::Booster::End::Publish(config->Kind(), *effect, reason);
  else if (!isSkippedBooster)
    Log::Error("Booster is already deactivated!");
}

TimeSpan BoosterTrackerModule::EffectExpirationInterval() const {
  // Negative once the end has passed and Deactivate has not been called: an end at 100 read at 130
  // gives -30 seconds.
  return _currentEffect ? _currentEffect->EndDate() - ITimeService::Now() : TimeSpan::zero();
}

Ref<Sprite> BoosterTrackerModule::Icon() const { return _config ? _config->Icon() : nullptr; }
std::string BoosterTrackerModule::TitleKey() const { return _config ? _config->TitleKey() : ""; }
std::string BoosterTrackerModule::DescriptionKey() const { return _config ? _config->DescriptionKey() : ""; }
std::string BoosterTrackerModule::Kind() const { return _config ? _config->Kind() : ""; }
std::string BoosterTrackerModule::Label() const {
  // The label needs both fields, as the config formats the strength that the effect holds, which a
  // merge may have changed.
  return HasBoosterData() ? _config->GetLabel(_currentEffect->Strength) : "";
}

}  // namespace Tidewell
