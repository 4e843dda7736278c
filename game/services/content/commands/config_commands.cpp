/*
 * Fills a location's uid into the address pattern of its loading process config.
 */
#include "game/services/content/commands/config_commands.h"

#include "base/text/format.h"

namespace Tidewell {

std::string LocationLoadingProcessAddress(const std::string& locationUid) {
  return Format(AssetUtility::PROCESSES_CONFIG_PREFIX, locationUid);
}

}  // namespace Tidewell
