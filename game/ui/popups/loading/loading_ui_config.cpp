#include "game/ui/popups/loading/loading_ui_config.h"

namespace Tidewell {

REGISTER_STORED(LoadingUiConfig);

}  // namespace Tidewell
