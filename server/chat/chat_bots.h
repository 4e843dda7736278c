#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/time/date_time.h"

namespace Tidewell {

class ChatServer;
class ClanDirectory;
class Database;
class Json;
class Random;

// What the clans' bots do in their chats: now and then one writes a line in the clan's language or asks for goods,
// they give one piece at a time to the others' open requests until these are full, a player's within its time and one
// another's slowly, and take their own once full or over, thanking for the help when someone gave. A bot elder or
// leader answers a join request within a minute. They act when a request reaches the server, for the time since they
// last did, up to a day of it, and the same times give the same acts.
class ChatBots {
public:
  static constexpr int64_t StepSeconds = 600;
  static constexpr int64_t MaxCatchUpSeconds = 86'400;
  static constexpr int64_t RequestSeconds = 10'800;

  ChatBots(Database& database, ChatServer& chat, const ClanDirectory& clans);

  // Acts for the time since the last call; answers the join requests at once.
  void CatchUp(DateTime now);
  // One step of every clan at once, whatever time has passed.
  void ActNow(DateTime now);
  // Paused bots do nothing, and time passed while paused is not made up.
  void SetPaused(bool paused) { _isPaused = paused; }

  // Every bot's request is taken now, full or not, as at its end.
  void CollectNow(DateTime now);
  // A bot that has come into a clan says so, as a player's game does.
  void AnnounceJoin(int64_t clan, const std::string& bot, DateTime now);

  // A bot that has removed a member from its clan tells the clan, as a player's game does.
  void AnnounceKick(int64_t clan, const std::string& kicker, const std::string& player, const std::string& name,
                    DateTime now);

  // The goods that bots ask for: early crops and products of the starter pack.
  static const std::vector<std::string>& RequestedGoods();

private:
  void Step(int64_t clan, const std::vector<std::string>& bots, DateTime at, uint64_t seed);
  void Collect(int64_t clan, const Json& request, DateTime at, Random& random);
  void AnswerJoinRequests(DateTime now);
  int64_t LastActed() const;
  void SetLastActed(int64_t seconds);

  Database& _database;
  ChatServer& _chat;
  const ClanDirectory& _clans;
  bool _isPaused = false;
};

}  // namespace Tidewell
