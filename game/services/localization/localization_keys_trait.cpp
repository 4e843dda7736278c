#include "game/services/localization/localization_keys_trait.h"

namespace Tidewell {

REGISTER_STORED(LocalizationKeysTrait);

}  // namespace Tidewell
