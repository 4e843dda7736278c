#pragma once

#include <set>
#include <string>

#include "base/events/subscription.h"
#include "game/core/providers/logic_module.h"

namespace Tidewell {

class IConsumableConfig;

// Keeps the skin of a registered consumable's uid on for just as long as the player holds that consumable.
class ConsumableSkinDetectorModule final : public BaseLogicModule {
public:
  void RegisterConsumable(const Ref<IConsumableConfig>& consumable);

  // Its skin stays as it is.
  void UnregisterConsumable(const Ref<IConsumableConfig>& consumable);

private:
  Task<> OnInitialize() override;
  void OnRelease() override;
  void CheckAll() const;

  std::set<std::string> _consumableUids;
  Subscription _changes;
};

}  // namespace Tidewell
