#pragma once

#include "game/events/decoration/decoration_configs.h"
#include "game/events/decoration/decoration_location_logic.h"
#include "game/location/modules/base_location_module.h"
#include "game/location/modules/i_location_module.h"

namespace Tidewell {

class IDecorationLocationModule : public virtual IEventLocationModule {};

// The beach bar of a scheduled decoration event: prepares its record when the event starts, and when it closes marks
// it closed and sends home a player who is at the bar.
class DecorationLocationModule final : public BaseLocationModule<IDecorationLocationConfig, IDecorationLocationLogic>,
                                       public virtual IDecorationLocationModule,
                                       public CompletableLocationModuleAdapter {
public:
  using BaseLocationModule::BaseLocationModule;
  using BaseLocationModule::TryCloseLocation;

  // Closes only once the end time has passed.
  Task<bool> TryCompleteLocation() override { return TryCloseLocation(false); }

protected:
  Task<bool> TryCloseCompletedLocation(bool force) override { return TryCloseLocation(force); }
  Task<> OnStartLocation(Ref<ILocationConfig> locationConfig, Ref<ILocationModel> locationModel,
                         Ref<EventLocationData> eventLocationData) override;
  Task<> OnCloseLocation(Ref<ILocationConfig> locationConfig, Ref<ILocationModel> locationModel) override;
  Task<bool> OnCloseLocationMap(Ref<ILocationConfig>, Ref<ILocationModel>) override { co_return false; }
  Task<bool> OnLocationMapComplete(Ref<ILocationConfig>, Ref<ILocationModel>) override { co_return false; }
  // At the week's end, whatever the bar's state: a player who stays in the town sees it go, and the next week's bar
  // take its place, without a restart.
  void OnStartTimers() override { StartCloseTimer(); }

private:
  // Takes the bar's quests out of the quest service.
  Task<> DeinitQuests();
};

}  // namespace Tidewell
