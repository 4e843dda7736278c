#pragma once

#include <string>
#include <vector>

#include "base/json/json.h"
#include "base/time/date_time.h"

namespace Tidewell {

class StateStore;

// The server's own players: accounts of the social network that every new account is friends with, each with a farm
// in the state store that it tends, so that a visit always finds something growing.
class BotFarms {
public:
  struct Bot {
    std::string Id;  // A social-network id: a decimal number.
    std::string Name;
    int Level;
  };

  static const std::vector<Bot>& Bots();

  // The game's top level, the last of its level table: no bot stands above it. The content check holds the table to it.
  static constexpr int TopLevel = 20;
  // Lowers a farm's level to the top one when it stands above, as a store made by an older build may hold. Answers
  // whether the farm changed.
  static bool KeepWithinLevels(Json& document);
  static bool IsBot(const std::string& player);

  // Makes the farms of the bots that the store does not hold yet.
  static void Seed(StateStore& store, DateTime now);

  // Once every contract of the farm has run out, stamps them again from now, as they stood at the last tending.
  // Answers whether the farm changed.
  static bool Tend(Json& document, DateTime now);

  static Json Farm(const Bot& bot, DateTime now);
};

}  // namespace Tidewell
