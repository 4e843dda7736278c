#pragma once

#include <string>

#include "game/core/bus/base_message.h"

// Skins that swap assets.
namespace Tidewell::Message::Skins {

struct Activated : BaseMessage<Activated> {
  std::string SkinUid;
};
struct Deactivated : BaseMessage<Deactivated> {
  std::string SkinUid;
};

}  // namespace Tidewell::Message::Skins
