#pragma once

#include "base/async/cancellation.h"
#include "base/events/subscription.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/ui/counters/held_back_count.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/rewards/effect_messages.h"

namespace Tidewell {

class ButtonTarget;
class EnergyConsumableConfig;
class ICondition;
class ILocationService;
class TextTarget;

// The screen's way to the islands: it opens the switch popup, counts the new event islands and, in the town, shows
// the energy that they are played with. Below its level and until its condition holds, it looks locked and says so.
class ScreenLocationButton final : public SimpleUiElement {
public:
  static constexpr int MIN_ENERGY = 5;

  bool ShowEnergyPanel() const;
  bool IsAvailable() const { return _available; }

protected:
  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;

private:
  void SetAvailable(bool available);
  void CheckAvailable();
  Task<> CheckCondition();
  void UpdateNoveltyMarker();
  Task<> UpdateEnergyCount();
  void RefreshEnergy() { UpdateEnergyCount().Forget(); }
  void OnButtonClick();
  void DoPunchAnimation() const;

  void OnEffectBegin(const Message::Effect::Consumable::Begin& message);
  void OnEffectEnd(const Message::Effect::Consumable::End& message);
  void OnConsumablesChanged(const Message::Other::UpdateConsumables& message);

  Ref<ButtonTarget> _button;
  Ref<SceneObject> _energyPanel;
  Ref<TextTarget> _energyQuantity;
  Ref<SceneObject> _energyIcon;
  Ref<SceneObject> _noveltyMarker;
  Ref<TextTarget> _newLocationQuantity;
  Ref<SceneObject> _flyingTextPivot;
  float _animationScaleModifier = 1.2f;
  float _animationDuration = 0.15f;
  int _forcedUnlockButtonLevel = 6;
  Ref<ICondition> _openCondition;

  HeldBackCount _flying;
  bool _available = false;
  Subscriptions _compositeDisposable;
  Ref<ILocationService> _locationManager;
  Ref<EnergyConsumableConfig> _energyConfig;
  CancellationSource _cancellationTokenSource;

  STORED(ScreenLocationButton, SimpleUiElement, _button, _energyPanel, _energyQuantity, _energyIcon, _noveltyMarker,
         _newLocationQuantity, _flyingTextPivot, _animationScaleModifier, _animationDuration, _forcedUnlockButtonLevel,
         _openCondition);
};

}  // namespace Tidewell
