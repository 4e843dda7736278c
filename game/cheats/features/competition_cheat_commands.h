#pragma once

#include <cstdint>

#include "base/async/task.h"
#include "game/network/requests/request_parameters.h"

namespace Tidewell {

class ILocationModel;
class INetworkService;

// The testers' calls to the competition server about the player's room. Each sends and waits for the reply, which it
// does not read; a failure is logged under the command's name and passed on.

// Seats a new bot, "bot_" and a number drawn for it, in the room, while it has fewer members than the limit.
class AddCompetitionBotCheatCommand {
public:
  static constexpr char NAME[] = "AddCompetitionBotCheatCommand";

  AddCompetitionBotCheatCommand(Ref<ILocationModel> locationModel, int playerLimit)
      : _locationModel(std::move(locationModel)), _playerLimit(playerLimit) {}

  Task<> Execute(this AddCompetitionBotCheatCommand self);
  // What "get" carries for the bot of that number, in order.
  RequestParameters Parameters(int level, int botNumber) const;

private:
  Ref<ILocationModel> _locationModel;
  int _playerLimit = 0;
};

// Adds to the score of every bot of the room.
class AddCompetitionBotsScoreCheatCommand {
public:
  static constexpr char NAME[] = "AddCompetitionBotsScoreCheatCommand";

  AddCompetitionBotsScoreCheatCommand(Ref<ILocationModel> locationModel, int score);

  Task<> Execute(this AddCompetitionBotsScoreCheatCommand self);
  RequestParameters Parameters(int level) const;

private:
  Ref<INetworkService> _networkEnvironmentService;
  Ref<ILocationModel> _locationModel;
  int _score = 0;
};

// Sets the score of every bot of the room to 0.
class ClearCompetitionBotsScoreCheatCommand {
public:
  static constexpr char NAME[] = "ClearCompetitionBotsScoreCheatCommand";

  explicit ClearCompetitionBotsScoreCheatCommand(Ref<ILocationModel> locationModel);

  Task<> Execute(this ClearCompetitionBotsScoreCheatCommand self);
  RequestParameters Parameters(int level) const;

private:
  Ref<INetworkService> _networkEnvironmentService;
  Ref<ILocationModel> _locationModel;
};

// Takes every bot of the underwater room's leaderboard out of the room, each by its own call, without waiting.
class RemoveUnderwaterBotsCheatCommand {
public:
  Task<> Execute(this RemoveUnderwaterBotsCheatCommand self);
};

}  // namespace Tidewell
