#pragma once

#include <optional>
#include <string>
#include <utility>

#include "base/async/task.h"

namespace Tidewell {

class DonePlayer;

// A tester's account and purchase paths, run by hand.

// Logs in to the social network; what comes of it is the account's own business.
class LoginFacebookCheatCommand {
public:
  Task<> Execute(this LoginFacebookCheatCommand self);
};

// Logs out of the social network. While the game plays the account's farm, the device's own state is deleted on the
// server; the id that was in use before the account was bound comes back, once; then the game reloads.
class LogoutFacebookCheatCommand {
public:
  Task<> Execute(this LogoutFacebookCheatCommand self);
};

// Buys a product of the store, as any purchase does; the goods are granted by whoever sells them.
class BuyProductCheatCommand {
public:
  explicit BuyProductCheatCommand(std::string productUid) : _productUid(std::move(productUid)) {}

  Task<> Execute(this BuyProductCheatCommand self);

private:
  std::string _productUid;
};

namespace AccountCheats {

// The player of that id as the read proxy has it; none for an empty id, an empty answer or any failure.
Task<std::optional<DonePlayer>> GetPlayer(std::string userId);

}  // namespace AccountCheats

}  // namespace Tidewell
