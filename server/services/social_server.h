#pragma once

#include <string>
#include <string_view>

#include "base/time/date_time.h"
#include "server/http/http_message.h"

namespace Tidewell {

class Database;

// The social network that players log in to: its accounts, their tokens, the friends between them, the graph that
// the game reads and the invitations that players send. Passwords are kept as salted slow hashes and tokens as their
// digests; neither, nor an e-mail, goes to the log.
class SocialServer {
public:
  static constexpr std::string_view Prefix = "/social/";
  static constexpr int TokenDays = 60;

  explicit SocialServer(Database& database);

  // The path below the prefix names the call.
  ServerReply Handle(std::string_view call, const ServerCall& request, DateTime now);

  // For tests and operators. A server for players among themselves makes its bots nobody's friends.
  void SetBotsBefriendNewAccounts(bool befriend) { _botsBefriendNewAccounts = befriend; }
  void MakeFriends(const std::string& first, const std::string& second);
  // Ends every token of the account, or of every account for the empty id, as if their time had passed.
  void ExpireTokens(const std::string& userId);
  // The account's id, or the empty text when nobody has that e-mail.
  std::string FindByEmail(const std::string& email) const;
  int RequestCount(const std::string& userId) const;

  // A picture of the name's first letter.
  static std::string PictureOf(std::string_view name);

private:
  ServerReply Create(const ServerCall& request, DateTime now);
  ServerReply Login(const ServerCall& request, DateTime now);
  ServerReply Graph(const ServerCall& request, DateTime now);
  ServerReply AppRequest(const ServerCall& request, DateTime now);

  ServerReply IssueToken(const std::string& userId, DateTime now);
  // The token's account, or the empty text when the token is unknown or has ended.
  std::string TokenOwner(const std::string& token, DateTime now) const;

  Database& _database;
  bool _botsBefriendNewAccounts = true;
};

}  // namespace Tidewell
