/*
 * Separates reading a temporary booster's state from changing it. Readers hold the interface,
 * while the owner of the tracker calls Activate and Deactivate on the class. Whether the booster
 * runs depends on the stored config and effect and on the clock, so the answer can change without
 * a call in between.
 */
#pragma once

#include "base/object/object.h"
#include "game/economy/boosters/booster_effect.h"
#include "game/economy/boosters/temporary_booster_end_reason.h"

namespace Tidewell {

class ITemporaryBoosterConfig;
class Sprite;

// Whether the temporary booster of one kind runs. It is the same object before, while and after it does.
class IBoosterModule : public virtual Object {
public:
  // Prefer this to testing CurrentEffect, which stays set after time has run out until the tracker
  // is deactivated.
  virtual bool HasEffect() const = 0;
  // A reference to the tracker's own field, which the next activation or deactivation changes.
  // Copy it to keep a value.
  virtual const std::optional<BoosterEffect>& CurrentEffect() const = 0;
  virtual const std::optional<BoosterEffect>& DeactivatedEffect() const = 0;  // The last to end in this session.
  // Zero without an effect, and below zero when the end has passed but the effect is still stored.
  virtual TimeSpan EffectExpirationInterval() const = 0;

  // All empty while it does not run.
  virtual Ref<Sprite> Icon() const = 0;
  virtual std::string TitleKey() const = 0;
  virtual std::string DescriptionKey() const = 0;
  virtual std::string Label() const = 0;
  virtual std::string Kind() const = 0;
};

class BoosterTrackerModule final : public IBoosterModule {
public:
  // An effect given here counts as running if it has a config and time left, but no Activated
  // message is sent for it.
  BoosterTrackerModule(std::optional<BoosterEffect> effect, Ref<ITemporaryBoosterConfig> config)
      : _config(std::move(config)), _currentEffect(effect) {}

  // Overwrites the current effect without merging, so a merged effect has to be worked out before
  // the call. `replaced` is only passed on to the message.
  void Activate(BoosterEffect effect, const Ref<ITemporaryBoosterConfig>& config, const std::string& source,
                bool replaced);
  // Pass true for `isSkippedBooster` where there may be nothing to end, as that is otherwise
  // logged as an error.
  void Deactivate(TemporaryBoosterEndReason reason, bool isSkippedBooster);

  bool HasEffect() const override { return HasBoosterData() && EffectExpirationInterval() > TimeSpan::zero(); }
  const std::optional<BoosterEffect>& CurrentEffect() const override { return _currentEffect; }
  const std::optional<BoosterEffect>& DeactivatedEffect() const override { return _deactivatedEffect; }
  TimeSpan EffectExpirationInterval() const override;
  Ref<Sprite> Icon() const override;
  std::string TitleKey() const override;
  std::string DescriptionKey() const override;
  std::string Label() const override;
  std::string Kind() const override;

private:
  // Says only that the data is complete; time is checked by HasEffect. Label relies on this before
  // it reads either field.
  bool HasBoosterData() const { return _currentEffect && _config; }

  Ref<ITemporaryBoosterConfig> _config;
  std::optional<BoosterEffect> _currentEffect;
  std::optional<BoosterEffect> _deactivatedEffect;
};

}  // namespace Tidewell
