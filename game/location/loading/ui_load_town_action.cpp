#include "game/location/loading/location_loading_commands.h"
#include "game/ui/framework/element/ui_action.h"

namespace Tidewell {

// A button that takes the player home.
class UiLoadTownAction final : public IUiAction {
public:
  Task<> Execute() override { co_await LoadTownCommand{}.Execute(); }

private:
  STORED(UiLoadTownAction, Object);
};

REGISTER_STORED(UiLoadTownAction);

}  // namespace Tidewell
