/*
 * Two bus messages carrying level numbers, which stay 0 until a publisher sets them; Increased
 * adds a LevelUpContainer.
 */
#pragma once

#include "game/core/bus/base_message.h"
#include "game/economy/levels/level_up_container.h"

// The player's level.
namespace Tidewell::Message::UserLevel {

struct Increased : BaseMessage<Increased> {
  int Level = 0;
  LevelUpContainer LevelUpContext;
};
struct ShowLevel : BaseMessage<ShowLevel> {
  int FromLevel = 0;
  int ToLevel = 0;
};

}  // namespace Tidewell::Message::UserLevel
