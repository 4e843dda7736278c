#pragma once

#include "game/core/bus/base_message.h"

namespace Tidewell {
class ILocationEventTop;
}  // namespace Tidewell

// The leaderboard event location.
namespace Tidewell::Message::Olympia {

struct UpdateTop : BaseMessage<UpdateTop> {
  Ref<ILocationEventTop> Top;
};

}  // namespace Tidewell::Message::Olympia
