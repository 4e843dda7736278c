#pragma once

#include "game/battle_pass/season/i_battle_pass.h"
#include "game/location/modules/i_location_module.h"

namespace Tidewell {

class IBattlePassLocationConfig;

// The module that holds the running season.
class IBattlePassLocationModule : public virtual IEventLocationModuleOf<IBattlePassLocationConfig, IBattlePass> {
public:
  // None before the season is built and after it is finished.
  virtual Ref<IBattlePass> BattlePass() const = 0;
};

namespace BattlePassLocation {

// The first battle pass module of the events provider, or none.
Ref<IBattlePassLocationModule> ActiveModule();
// The running season of that module, or none.
Ref<IBattlePass> ActiveSeason();
// Whether the battle pass map is the loaded location.
bool IsMapLoaded();

}  // namespace BattlePassLocation

}  // namespace Tidewell
