#include "game/core/providers/create_provider_process.h"

namespace Tidewell {

REGISTER_STORED(CreateProviderProcess);

}  // namespace Tidewell
