/*
 * Checks that an attachment names an item config, and turns a list of such attachments into
 * creation commands on one shared cell.
 */
#include "game/location_items/attachments/location_item_attachment.h"

#include "game/location_items/commands/create_item_commands.h"
#include "game/location_items/configs/base_location_item_config.h"

namespace Tidewell {

REGISTER_CHECKED_STORED(LocationItemAttachment);

std::vector<std::string> LocationItemAttachment::Validate() const {
  if (_locationItemConfig) return {};
  return {"_locationItemConfig: an item to give needs the item's config"};
}

void AttachmentUtility::ProcessAttachments(const Ref<Context>& context, Vector2Int axialPosition,
                                           const std::vector<Ref<LocationItemAttachment>>& attachments) {
  // The commands are started without waiting, so the caller gets neither the created models nor
  // word of when they are done.
  for (const auto& attachment : attachments)
    CreateLocationItemCommand{context, attachment->GetLocationItemConfig(), axialPosition}.Execute().Forget();
}

}  // namespace Tidewell
