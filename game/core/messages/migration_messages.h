#pragma once

#include <string>

#include "game/core/bus/base_message.h"

// How the migration of a farm stored in the older layout went: the process that gives up on it reports it too.
namespace Tidewell::Message::Location::Migration {

struct Finished : BaseAsyncMessage<Finished> {
  std::string LocationId;
  std::string FriendUserId;
};
struct ErrorOccured : BaseMessage<ErrorOccured> {
  std::string Error;
};
struct FacebookLoginFailed : BaseMessage<FacebookLoginFailed> {
  std::string FacebookId;
  std::string StateId;
};
struct Failed : BaseMessage<Failed> {};

}  // namespace Tidewell::Message::Location::Migration
