#pragma once

#include "game/core/bus/base_message.h"
#include "game/rate_us/rate_us_close_reason.h"

namespace Tidewell {
class ILocationConfig;
}  // namespace Tidewell

// Why the player was asked for a rating, and how they answered.
namespace Tidewell::Message::RateUs {

struct ShowRateUs : BaseMessage<ShowRateUs> {};
struct DialyGift : BaseMessage<DialyGift> {};
struct ChestOpen : BaseMessage<ChestOpen> {};
struct ServerUpdate : BaseMessage<ServerUpdate> {};
struct LocationComplete : BaseMessage<LocationComplete> {
  Ref<ILocationConfig> LocationConfig;
};
struct LevelUp : BaseMessage<LevelUp> {
  int Level = 0;
};
struct ClosePopup : BaseMessage<ClosePopup> {
  RateUsCloseReason Reason{};
};

}  // namespace Tidewell::Message::RateUs
