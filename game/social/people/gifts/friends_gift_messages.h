#pragma once

#include "game/core/bus/base_message.h"

// Gifts between friends.
namespace Tidewell::Message::FriendsGift {

struct FriendsGiftUpdated : BaseMessage<FriendsGiftUpdated> {};

}  // namespace Tidewell::Message::FriendsGift
