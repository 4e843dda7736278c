/*
 * Registers the stored type whose one field is its text.
 */
#include "game/services/content/mxml_asset.h"

namespace Tidewell {

REGISTER_STORED(MxmlAsset);

}  // namespace Tidewell
