/*
 * Registers the config and gives each new one its attachment container.
 */
#include "game/location_items/configs/base_location_state_config.h"

#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/location_items/attachments/attachment_container.h"

namespace Tidewell {

REGISTER_STORED(BaseLocationStateConfig);

// Made here so that the getter has one from the start.
BaseLocationStateConfig::BaseLocationStateConfig() : _attachmentContainer(New<AttachmentContainer>()) {}

}  // namespace Tidewell
