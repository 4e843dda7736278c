#pragma once

#include "game/events/locations/base_event_location_module.h"
#include "game/events/underwater/configs/underwater_configs.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location/modules/i_location_module.h"

namespace Tidewell {

class IConsumableGeneratorModule;

class IUnderwaterLocationModule : public virtual IEventLocationModule {
public:
  // The configured maximum oxygen with the extra capacity of the oxygen tanks.
  virtual int MaxOxygen() const = 0;
  // Null while oxygen does not regenerate.
  virtual Ref<IConsumableGeneratorModule> OxygenGenerator() const = 0;
};

// The underwater event: it starts from its level while the server lists it and before its deadline, fills the
// oxygen at its first start and lets it regenerate while it runs.
class UnderwaterLocationModule final
    : public BaseEventLocationModule<IUnderwaterLocationConfig, IUnderwaterLocationLogic>,
      public virtual IUnderwaterLocationModule {
public:
  using BaseEventLocationModule::BaseEventLocationModule;

  int MaxOxygen() const override;
  Ref<IConsumableGeneratorModule> OxygenGenerator() const override { return _oxygenGenerator; }

  // The event's end less its deadline period is at or before now.
  static bool IsDeadlineAchieved(const IUnderwaterLocationConfig& config, DateTime endTime, DateTime now);

protected:
  Task<bool> DoTryStartLocation() override;
  Task<LocationAction> GetLocationAction(Ref<ILocationConfig> locationConfig,
                                         Ref<ILocationModel> locationModel) override;
  Task<> OnStartLocation(Ref<ILocationConfig> locationConfig, Ref<ILocationModel> locationModel,
                         Ref<EventLocationData> eventLocationData) override;
  Task<> OnStartModule(Ref<ILocationConfig> locationConfig, Ref<ILocationModel> locationModel) override;
  Task<> OnStopModule(Ref<ILocationConfig> locationConfig, Ref<ILocationModel> locationModel) override;
  void OnReleaseModule() override;

private:
  Task<> ActivateGenerator(bool resetTime);
  void DeactivateGenerator();

  Ref<IConsumableGeneratorModule> _oxygenGenerator;
  int _extraOxygenCapacity = 0;
};

}  // namespace Tidewell
