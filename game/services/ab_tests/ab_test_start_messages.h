#pragma once

#include <string>

#include "game/core/bus/base_message.h"

// A test that is new to the player has been stored.
namespace Tidewell::Message {

struct AbTestStart : BaseMessage<AbTestStart> {
  std::string AbTestUid;
  int Cohort = 0;
};

}  // namespace Tidewell::Message
