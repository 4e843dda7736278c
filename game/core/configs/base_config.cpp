/*
 * Registers BaseConfig as a stored type and raises the error GetTrait needs when no trait matches.
 */
#include "game/core/configs/base_config.h"

#include "base/text/format.h"

namespace Tidewell {

REGISTER_STORED(BaseConfig);

void IConfig::ThrowTraitNotFound(const std::type_info& trait) const {
  throw NotFoundError(Format("Trait \"{}\" for config with Uid \"{}\" is not found!", SimpleTypeName(trait), Uid()));
}

}  // namespace Tidewell
