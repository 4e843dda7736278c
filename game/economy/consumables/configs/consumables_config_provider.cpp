/*
 * Takes the experience config from `Global` when the provider runs and keeps it until release, so
 * `ExperienceItemConfig` gives null before `OnRun` and after `OnRelease`; callers need the
 * provider to be running.
 */
#include "game/economy/consumables/configs/consumables_config_provider.h"

#include "game/core/global/global.h"
#include "game/core/providers/base_provider.h"

namespace Tidewell {

class ConsumablesConfigProvider final : public BaseProvider, public IConsumablesConfigProvider {
  const Ref<ItemConsumableConfig>& ExperienceItemConfig() const override { return _experienceConfig; }

  Task<> OnRun() override {
    _experienceConfig = Global::Config::Consumable::GetExperienceConfig();
    return {};
  }
  void OnRelease() override { _experienceConfig = nullptr; }

  Ref<ItemConsumableConfig> _experienceConfig;

  STORED(ConsumablesConfigProvider, BaseProvider);
};

REGISTER_STORED(ConsumablesConfigProvider);

}  // namespace Tidewell
