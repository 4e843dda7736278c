/*
 * Loads the time costs and the cafeteria config, then builds the cafeteria module from them and
 * initializes it. The module lives from OnRun to OnRelease, so callers get no module before both
 * configs have arrived.
 */
#include "game/core/providers/base_provider.h"
#include "game/core/session/session.h"
#include "game/economy/energy/cafeteria/energy_factory_module.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/location_items/contracts/time_costs_config.h"
#include "game/services/content/commands/load_commands.h"

namespace Tidewell {

class EnergyProvider final : public BaseProvider, public IEnergyProvider {
  const Ref<IEnergyFactoryModule>& GetEnergyFactoryModule() const override { return _energyFactoryModule; }

  Task<> OnRun() override {
    const auto costs =
        co_await LoadConfigCommand<TimeCostsConfig>(_diamondTimeCostsConfigReference, ReleaseTrigger()).Execute();
    const auto config =
        co_await LoadConfigCommand<EnergyFactoryConfig>(_energyFactoryConfigReference, ReleaseTrigger()).Execute();
    // Stored before Initialize is awaited, so OnRelease can find the module while that is still
    // running.
    _energyFactoryModule = New<EnergyFactoryModule>(config, costs, Session::Provider::Get<IUserLevelProvider>());
    co_await _energyFactoryModule->Initialize();
  }

  void OnRelease() override {
    // The member is emptied before Release runs, so nobody gets the module while it shuts down,
    // and a second release does nothing.
    if (const auto module = std::exchange(_energyFactoryModule, nullptr)) module->Release();
  }

  AssetReference _energyFactoryConfigReference;
  AssetReference _diamondTimeCostsConfigReference;
  Ref<IEnergyFactoryModule> _energyFactoryModule;

  STORED(EnergyProvider, BaseProvider, _energyFactoryConfigReference, _diamondTimeCostsConfigReference);
};

REGISTER_STORED(EnergyProvider);

}  // namespace Tidewell
