/*
 * Declares the bus messages about achievements, most of which carry the achievement concerned.
 */
#pragma once

#include "game/core/bus/base_message.h"

namespace Tidewell {
class IAchievement;
class IAchievementStep;
}  // namespace Tidewell

namespace Tidewell::Message::Other::Achievements {

struct Updated : BaseMessage<Updated> {
  Ref<IAchievement> Achievement;
};
struct Initialized : BaseMessage<Initialized> {};
struct Got : BaseMessage<Got> {
  Ref<IAchievement> Achievement;
  Ref<IAchievementStep> Step;
};
// Published by AchievementItem after it has closed the step and started the payment.
struct Taken : BaseMessage<Taken> {
  Ref<IAchievement> Achievement;
  Ref<IAchievementStep> Step;
};

}  // namespace Tidewell::Message::Other::Achievements
