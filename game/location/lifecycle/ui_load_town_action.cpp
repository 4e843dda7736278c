/*
 * Defines a stored UI action that loads the town by the uid in the global config; its task ends
 * only when the load command's task does.
 */
#include "game/core/global/global.h"
#include "game/location/config/location_config.h"
#include "game/location/lifecycle/location_loading_commands.h"
#include "game/ui/framework/element/ui_action.h"

namespace Tidewell {

// A button that takes the player home.
class UiLoadTownAction final : public IUiAction {
public:
  Task<> Execute() override { co_await LoadLocationCommand(Global::Config::TownLocation()->Uid()).Execute(); }

private:
  STORED(UiLoadTownAction, Object);
};

REGISTER_STORED(UiLoadTownAction);

}  // namespace Tidewell
