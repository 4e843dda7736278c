/*
 * Defines what the message bus tells about boosters. Messages on temporary boosters carry the
 * effect itself, because the tracker has already cleared its own when End goes out.
 */
#pragma once

#include <string>

#include "game/core/bus/base_message.h"
#include "game/economy/boosters/booster_effect.h"
#include "game/economy/boosters/temporary_booster_end_reason.h"

namespace Tidewell {
class IConsumableBoosterConfig;
class ITemporaryBoosterConfig;
}  // namespace Tidewell

// Temporary boosters begin and end; countable ones are added and spent.
namespace Tidewell::Message::Booster {

struct Activated : BaseMessage<Activated> {
  Ref<ITemporaryBoosterConfig> BoosterConfig;
  // The source text that the activation was given, passed on unchanged.
  std::string From;
  BoosterEffect Effect;
  bool Replaced = false;
};
struct End : BaseMessage<End> {
  // The kind alone, not the config, so a listener can match it without loading anything.
  std::string BoosterKind;
  BoosterEffect Effect;
  TemporaryBoosterEndReason Reason{};
};
// Names the booster and its source but carries no count.
struct Added : BaseMessage<Added> {
  Ref<IConsumableBoosterConfig> BoosterConfig;
  std::string From;
};
struct Spent : BaseMessage<Spent> {
  Ref<IConsumableBoosterConfig> BoosterConfig;
  std::string SpendReason;
};

}  // namespace Tidewell::Message::Booster
