#pragma once

#include "game/core/bus/base_message.h"

// Gifts between friends.
namespace Tidewell::Message::FriendsGift {

struct FriendsGiftUpdated : BaseMessage<FriendsGiftUpdated> {};

// A visited farm has been looked over for a gift to the visitor: whether one stands there.
struct VisitGiftChecked : BaseMessage<VisitGiftChecked> {
  bool HasGift = false;
};

}  // namespace Tidewell::Message::FriendsGift
