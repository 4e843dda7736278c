#pragma once

#include "game/core/bus/base_message.h"

// Locations whose content is fetched later.
namespace Tidewell::Message::DownloadableLocations {

struct ForceUpdate : BaseMessage<ForceUpdate> {};

}  // namespace Tidewell::Message::DownloadableLocations
