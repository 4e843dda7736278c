#pragma once

#include <map>
#include <string>

#include "base/events/subscription.h"
#include "game/core/providers/logic_module.h"

namespace Tidewell {

class IConsumableConfig;

// A module that switches skins on and off as something in the game changes.
class ISkinDetector : public virtual ILogicModule {};

class BaseSkinDetector : public BaseLogicModule, public virtual ISkinDetector {
protected:
  Task<> OnInitialize() override = 0;
  void OnRelease() override = 0;
};

class IConsumableSkinDetectorModule : public virtual ISkinDetector {
public:
  virtual void RegisterConsumable(const Ref<IConsumableConfig>& consumable) = 0;

  // Its skin stays as it is.
  virtual void UnregisterConsumable(const Ref<IConsumableConfig>& consumable) = 0;
};

// Keeps the skin of a registered consumable's uid on for just as long as the player holds that consumable.
class ConsumableSkinDetectorModule final : public BaseSkinDetector, public IConsumableSkinDetectorModule {
public:
  void RegisterConsumable(const Ref<IConsumableConfig>& consumable) override;
  void UnregisterConsumable(const Ref<IConsumableConfig>& consumable) override;

private:
  Task<> OnInitialize() override;
  void OnRelease() override;
  void CheckAll() const;

  std::map<std::string, std::string> _skinsByConsumable;  // A consumable's uid, and the skin it wears: its own uid.
  Subscription _changes;
};

}  // namespace Tidewell
