#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/json/json.h"
#include "base/time/date_time.h"
#include "server/http/http_message.h"

namespace Tidewell {

class AnalyticsServer;
class ClanBots;
class ClanStore;
class NeighborhoodServer;
class ChatBots;
class ChatServer;
class ClanDirectory;
class StateStore;
class SupportServer;
class Testers;

// Stands in for all of the game's servers. Handle may be called from any thread; requests are served one at a time.
class LocalServer {
public:
  struct Options {
    std::string DataFolder;
    std::string StaticFolder;                          // Served below /static/: the content pack.
    std::string PublicUrl = "https://tidewell.local";  // How clients reach it; goes into the environment.
    std::function<DateTime()> Clock = &DateTime::SystemNow;
    std::optional<std::string> Testers;  // Player ids, each followed by a comma but the last; nobody by default.
    // The player whose farm the folder is known to hold. A database that holds none of it (no file, an empty one, or
    // one without that player's state) is then damaged, and nothing is written into it.
    std::optional<std::string> StoredPlayer;
  };

  explicit LocalServer(Options options);
  ~LocalServer();

  // Never throws: whatever is wrong with a request becomes an error reply, and changes nothing.
  ServerReply Handle(const ServerRequest& request);

  StateStore& States();
  // Who may use the testers' tools, and on which records; every debug route asks it.
  Testers& TesterList();
  // The clan server's clans, members and bans; its handler, where the chat server plugs in; and its bots.
  ClanStore& Clans();
  NeighborhoodServer& Neighborhood();
  ClanBots& Bots();

  // Tests' hold on the bots: every act at once, no acts at all, or a kick by a clan's bot leader.
  void ActBotsNow();
  void SetBotsPaused(bool paused);
  bool KickByBotLeader(int64_t clan, const std::string& player);
  // A clan's boat finishes so many tasks an hour in its regattas, whoever sails it.
  void SetRegattaPace(int64_t clan, double tasksPerHour);
  // The clan's latest race, as the regatta server keeps it; null for none.
  Json RegattaRaceOf(int64_t clan);
  // The clan's boat in its latest race sails with these tasks in place of its own: a test's or a benchmark's way to
  // fill a boat, which no request reaches. False when the clan has raced in none.
  bool SetRegattaTasks(int64_t clan, Json tasks);
  // The latest competition room the player sits in, with the count of its "bots"; null for none.
  Json CompetitionRoomOf(const std::string& player);
  // That room lets the player go, a bot taking the seat, or closes: an operator's hand, which no request reaches.
  // False when the player sits in no room.
  bool DropFromCompetitionRoom(const std::string& player);
  bool CloseCompetitionRoomOf(const std::string& player);
  const SupportServer& Support() const;
  AnalyticsServer& Analytics();
  ChatServer& Chat();
  Tidewell::ChatBots& ChatBots();

  // Who is in which clan, as the chat judges its callers; null for the server's own. It must outlive its use.
  void SetClanDirectory(const ClanDirectory* clans);
  // The social network, as an operator sees it: two accounts made friends, an account's logins ended, the account
  // of an e-mail (empty when none has it) and the invitations that it has sent. The empty id ends every login.
  void MakeSocialFriends(const std::string& first, const std::string& second);
  // Whether an account made from now on is friends with the bots, as it is by default.
  void SetBotsBefriendNewAccounts(bool befriend);
  void ExpireSocialTokens(const std::string& userId);
  std::string SocialAccountOf(const std::string& email) const;
  int SocialRequestCount(const std::string& userId) const;

  // Whether the database holds the state of this player.
  bool HoldsStateOf(const std::string& player) const;

  // Why the stored states cannot be trusted, once a request has found the database damaged.
  std::optional<std::string> StorageDamage() const;

  // What the A/B feed lists, each as "test:cohort".
  void SetAbTests(std::vector<std::string> cohorts);

  // Each feed beside the state answers what it is set to: its built-in text unless told otherwise, or none.

  // The offers' catalogue: a "data" element of "item"s. Malformed text is a FormatError.
  void SetOffers(std::string catalogue);
  static std::string BuiltInOffers();
  static std::string NoOffers() { return "<data/>"; }

  // What the events schedule feed answers, as it stands.
  void SetEventsSchedule(std::string reply);
  static std::string BuiltInEventsSchedule();
  // A schedule that is switched off: no event runs.
  static std::string NoEventsSchedule() { return "<data/>"; }

  // The downloadable event locations: a "data" element of "item"s. Malformed text is a FormatError.
  void SetLocations(std::string list);
  // The built-in list: the week's beach bar, for players from its level on.
  void UseBuiltInLocations();
  static std::string NoLocations() { return "<data/>"; }

  // The news feed's dated list (an object with a list of "entries"); malformed text is a FormatError.
  void SetNews(std::string list);
  static std::string BuiltInNews();
  // Appends a grant, such as {"coins": 5}, to the player's "cRewards", as support would.
  void GrantCharger(const std::string& player, const std::string& entry);
  // The battle pass schedule: a JSON array of seasons {"uid", "firstDay", "days"}, days counted from the player's
  // first request. Malformed text is a FormatError.
  void SetBattlePasses(const std::string& schedule);
  static std::string BuiltInBattlePasses();
  static std::string NoBattlePasses();

  // The feeds that a test or a journey keeps running; the others answer nothing, so that no offer, island, beach bar
  // or season opens over play that is about something else.
  struct KeptFeeds {
    bool Offers = false;
    bool EventsSchedule = false;
    bool Locations = false;
    bool BattlePasses = false;
  };
  void QuietFeedsBut(KeptFeeds kept);

  // Lists the players who may use the testers' tools, or nobody.
  void SetTesters(std::optional<std::string> testers);

  // Whether the player may use the testers' tools: the state's "cheatEnabled" from the player's next read on.
  void SetCheatEnabled(const std::string& player, bool enabled);

  // Variables that /environment serves over its own.
  Json& EnvironmentOverrides();

  // What /versioning answers; it starts as the static folder's versioning.json.
  void SetVersioning(Json versioning);

private:
  struct Parts;

  std::unique_ptr<Parts> _parts;
};

}  // namespace Tidewell
