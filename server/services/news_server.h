#pragma once

#include <string>

#include "base/json/json.h"
#include "server/http/http_message.h"

namespace Tidewell {

class Database;

// The news feed: a dated list of entries, each shown to a player while its window holds. A window counts in seconds
// after the player's registration, or in absolute server seconds.
class NewsServer {
public:
  // What a returning player is given once: the welcome-back gift.
  static constexpr char WelcomeBackGift[] = R"({"diamond": 3})";

  explicit NewsServer(Database& database);

  ServerReply InitialInfo(const ServerCall& call) const;
  ServerReply Feed(const ServerCall& call) const;

  // Replaces the list; text that is no list of entries is a FormatError and changes nothing.
  void SetList(std::string list);
  static std::string BuiltInList();

  // Gives a player whose first start is behind it the welcome-back gift, once for each farm; the mark is the server's
  // own.
  void GiveWelcomeBack(const std::string& player, Json& document);
  // The same in its steps: whether the farm is to have it, the gift added to a document, and the mark that it has
  // been given, once the stored farm holds it.
  bool IsWelcomeBackDue(const std::string& player, const Json& document) const;
  void AddWelcomeBack(Json& document) const;
  void MarkWelcomeBackGiven(const std::string& player);

  // Appends a grant to the player's "cRewards".
  static void AppendCharger(Json& document, Json entry);

private:
  bool IsWelcomeBackGiven(const std::string& player) const;

  Json _list;
  Database& _database;
};

}  // namespace Tidewell
