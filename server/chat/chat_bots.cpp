/*
 * Plays the bots of the clans in their chats, in steps of fixed times whose draws are seeded by
 * the time and the clan. CatchUp runs the steps missed since the time kept in the chat_bots table,
 * and then answers join requests; ActNow runs a single step without touching that time. A step
 * first gives to open requests or collects finished ones, then may write a line, then may ask for
 * goods. The acts go straight to ChatServer's own methods, past the checks that a client's call
 * goes through.
 */
#include "server/chat/chat_bots.h"

#include <algorithm>
#include <array>

#include "base/json/json.h"
#include "base/math/random.h"
#include "base/text/text.h"
#include "server/chat/chat_server.h"
#include "server/storage/database.h"

namespace Tidewell {
namespace {

// How likely a bot's act is in one step of a clan.
constexpr double LineChance = 0.04;
// A full day has 144 steps, so a clan's bots come to ask about 7 times in it, less the times when
// the bot picked already has a request open.
constexpr double AskChance = 0.05;
constexpr double GiveChance = 0.35;
// To one another's requests bots give more slowly, and leave the last piece until the last hour, so that a request of
// theirs stands open a good while for a player to help.
constexpr double GiveToBotChance = 0.12;
constexpr int64_t LastPieceSeconds = 3'600;
// A bot thanks for its request when a player helped, and now and then when only bots did.
constexpr double ThanksBotsChance = 0.3;
constexpr int64_t JoinAnswerSeconds = 20;

// One index serves this list and the German one, and it is drawn from this list's size: both need
// the same number of lines, in the same order.
constexpr std::array EnglishLines = {"Morning, neighbours!",
                                     "Who needs wheat? My fields are full.",
                                     "The boat brought a good order today.",
                                     "The orchard is full of blossom.",
                                     "Anyone racing this week?",
                                     "My cows are the happiest on the island."};
constexpr std::array GermanLines = {"Moin, Nachbarn!",
                                    "Wer braucht Weizen? Meine Felder sind voll.",
                                    "Das Boot hatte heute einen guten Auftrag.",
                                    "Der Obstgarten blüht.",
                                    "Segelt diese Woche jemand mit?",
                                    "Meine Kühe sind die glücklichsten der Insel."};

constexpr const char* EnglishThanks = "Thanks for the help!";
constexpr const char* GermanThanks = "Danke für die Hilfe!";

Json Text(int64_t clan, const std::string& text) {
  return Json::Object({{"text", text}, {"type", "_text"}, {"neighborhoodID", clan}});
}

template <class T>
const T& Pick(Random& random, const std::vector<T>& items) {
  // The list must not be empty, and the reference returned lives only as long as the list does.
  // Range leaves out its upper end, so the last index is size - 1.
  return items[static_cast<size_t>(random.Range(0, static_cast<int>(items.size())))];
}

}  // namespace

ChatBots::ChatBots(Database& database, ChatServer& chat, const ClanDirectory& clans)
    : _database(database), _chat(chat), _clans(clans) {
  _database.Run("CREATE TABLE IF NOT EXISTS chat_bots (key TEXT PRIMARY KEY, value INTEGER)");
}

const std::vector<std::string>& ChatBots::RequestedGoods() {
  static const std::vector<std::string> goods{"wheat", "corn", "carrot", "egg", "bread", "apple", "sugarcane", "milk"};
  return goods;
}

void ChatBots::CatchUp(DateTime now) {
  if (_isPaused) return;
  const int64_t seconds = now.UnixSeconds();
  int64_t last = LastActed();
  // On the first run, or after a gap of over a day, the bots start from one day ago and what lies
  // before that is dropped.
  if (last == 0 || seconds - last > MaxCatchUpSeconds) last = std::max<int64_t>(0, seconds - MaxCatchUpSeconds);
  const int64_t steps = (seconds - last) / StepSeconds;
  if (steps > 0) {
    for (const int64_t clan : _clans.Clans()) {
      std::vector<std::string> bots;
      for (const std::string& member : _clans.Members(clan))
        if (_clans.IsBot(member)) bots.push_back(member);
      if (bots.empty()) continue;
      for (int64_t step = 1; step <= steps; ++step) {
        // Steps fall on multiples of StepSeconds, whenever the call comes. With last 1000 and now
        // 2900 there are 3 steps, at 1200, 1800 and 2400, and none lies after now.
        const int64_t at = (last / StepSeconds + step) * StepSeconds;
        Step(clan, bots, DateTime::FromUnixSeconds(at), static_cast<uint64_t>(at) ^ static_cast<uint64_t>(clan));
      }
    }
    // Only whole steps are booked, so the rest of the time counts towards the next call. In the
    // example 2800 is stored, and the next step falls at 3000: no step is skipped or run twice.
    SetLastActed(last + steps * StepSeconds);
  }
  AnswerJoinRequests(now);
}

void ChatBots::ActNow(DateTime now) {
  for (const int64_t clan : _clans.Clans()) {
    std::vector<std::string> bots;
    for (const std::string& member : _clans.Members(clan))
      if (_clans.IsBot(member)) bots.push_back(member);
    if (!bots.empty()) Step(clan, bots, now, static_cast<uint64_t>(now.UnixMilliseconds()) ^ clan);
  }
  // Seen from a day ahead, even a request made this moment is past JoinAnswerSeconds and gets its
  // answer now.
  AnswerJoinRequests(now + Days(1));
}

void ChatBots::Step(int64_t clan, const std::vector<std::string>& bots, DateTime at, uint64_t seed) {
  Random random(seed);
  const int64_t seconds = at.UnixSeconds();

  // The list is a copy, so requests can be collected or given to while it is walked. A request
  // asked for at the end of this step is first served in the next one.
  for (const Json& request : _chat.OpenRequests(clan)) {
    if (request.Get<std::string>("type") != "request") continue;
    const int64_t id = request["_id"].As<int64_t>();
    const std::string author = request.Get<std::string>("user");
    const int64_t amount = request["amount"].As<int64_t>();
    // The helpers appear with the first gift, one entry for each piece, so their number is the
    // number of pieces given.
    const size_t given = request.Contains("helpers") ? request["helpers"].Size() : 0;
    const bool isFull = static_cast<int64_t>(given) >= amount;
    const bool isOver = request["requestEndTime"].As<int64_t>() <= seconds;
    const bool isBots = std::ranges::find(bots, author) != bots.end();
    // A bot's finished request is collected here on its behalf; a player's finished one is left
    // for the player to take.
    if (isBots) {
      if (!isFull && !isOver) {
        // Another bot of the clan may give to it, as below.
      } else {
        Collect(clan, request, at, random);
        continue;
      }
    }
    if (isFull || isOver) continue;
    const int64_t end = request["requestEndTime"].As<int64_t>();
    if (isBots) {
      const bool isLastPiece = static_cast<int64_t>(given) + 1 >= amount;
      // With 3 of 4 pieces given, the last one waits until an hour before the end. About six steps
      // remain then, so at 0.12 each it comes in at most about half of the cases.
      if ((isLastPiece && end - seconds > LastPieceSeconds) || random.NextDouble() >= GiveToBotChance) continue;
    } else {
      // A player's request: now and then, and surely when behind the pace that fills it in four fifths of its time.
      const int64_t started = end - RequestSeconds;
      // With 5 pieces asked for and one hour gone, 5 * 3600 / 8640 is about 2.08 due: a request
      // with 2 pieces gets one for sure, one with 3 only by chance. The start is reckoned from the
      // end, as if the request ran for RequestSeconds.
      const double due = static_cast<double>(amount) * static_cast<double>(seconds - started) / (0.8 * RequestSeconds);
      const bool isBehind = static_cast<double>(given) < due;
      if (random.NextDouble() >= GiveChance && !isBehind) continue;
    }
    const std::string& giver = Pick(random, bots);
    // When the draw falls on the author, this step gives nothing, so a clan's only bot gets no
    // piece from bots.
    if (giver != author) _chat.AddHelper(id, giver);
  }

  if (random.NextDouble() < LineChance) {
    const std::string& writer = Pick(random, bots);
    const bool isGerman = _clans.Language(clan) == "de";
    const size_t line = static_cast<size_t>(random.Range(0, static_cast<int>(EnglishLines.size())));
    _chat.AddItem(clan, writer, Text(clan, isGerman ? GermanLines[line] : EnglishLines[line]), at);
  }

  if (random.NextDouble() < AskChance) {
    const std::string& asker = Pick(random, bots);
    // Read again, as the loop above may have collected the asker's old request, which leaves it
    // free to ask anew.
    const auto open = _chat.OpenRequests(clan);
    const bool isAsking = std::ranges::any_of(open, [&](const Json& request) {
      return request.Get<std::string>("user") == asker && request.Get<std::string>("type") == "request";
    });
    // One open request for each bot at a time. The amount is from 2 to 5, as Range leaves out its
    // upper end.
    if (!isAsking)
      _chat.AddItem(clan, asker,
                    Json::Object({{"type", "request"},
                                  {"neighborhoodID", clan},
                                  {"consumable", Pick(random, RequestedGoods())},
                                  {"amount", random.Range(2, 6)},
                                  {"requestEndTime", seconds + RequestSeconds}}),
                    at);
  }
}

void ChatBots::Collect(int64_t clan, const Json& request, DateTime at, Random& random) {
  const std::string author = request.Get<std::string>("user");
  bool isHelped = false;
  bool isPlayerHelped = false;
  if (request.Contains("helpers"))
    for (const Json& helper : request["helpers"].Items()) {
      isHelped = true;
      if (!_clans.IsBot(helper.String())) isPlayerHelped = true;
    }
  // A player's help is thanked for without a draw, and a request that nobody helped gets no
  // thanks.
  const bool thanks = isPlayerHelped || (isHelped && random.NextDouble() < ThanksBotsChance);
  _chat.RemoveItem(request["_id"].As<int64_t>());
  _chat.AddItem(clan, author,
                Json::Object({{"type", "system"},
                              {"neighborhoodID", clan},
                              {"player", author},
                              {"resource", "consumable." + request.Get<std::string>("consumable") + ".name"},
                              {"localeKey", "clans.chat.collect.after"},
                              {"dynamicLocaleParams", "playerName"},
                              {"staticLocaleParams", "resource"}}),
                at);
  if (thanks)
    _chat.AddItem(clan, author, Text(clan, _clans.Language(clan) == "de" ? GermanThanks : EnglishThanks),
                  at + Seconds(1));
}

void ChatBots::CollectNow(DateTime now) {
  Random random(static_cast<uint64_t>(now.UnixMilliseconds()));
  for (const int64_t clan : _clans.Clans())
    for (const Json& request : _chat.OpenRequests(clan))
      if (request.Get<std::string>("type") == "request" && _clans.IsBot(request.Get<std::string>("user")))
        Collect(clan, request, now, random);
}

void ChatBots::AnnounceJoin(int64_t clan, const std::string& bot, DateTime now) {
  _chat.AddItem(clan, bot,
                Json::Object({{"type", "system"},
                              {"neighborhoodID", clan},
                              {"localeKey", "chat.system.neighborhood.joined"},
                              {"dynamicLocaleParams", "playerName"},
                              {"addedPlayer", bot}}),
                now);
}

// A bot elder or leader lets in whom the clan would take, and turns down the others.
void ChatBots::AnswerJoinRequests(DateTime now) {
  // Every request to the server comes this way: only the clans that someone waits for are looked at.
  const std::vector<int64_t> asked = _chat.ClansAskedToJoin();
  if (asked.empty()) return;
  for (const int64_t clan : _clans.Clans()) {
    // The search needs the clans in ascending order, as ClansAskedToJoin returns them.
    if (!std::ranges::binary_search(asked, clan)) continue;
    // The first bot above the rank of Member answers for the clan; without one its requests wait
    // for the players.
    std::string answerer;
    for (const std::string& member : _clans.Members(clan)) {
      const auto rank = _clans.RankOf(clan, member);
      if (_clans.IsBot(member) && rank && *rank != ClanRank::Member) {
        answerer = member;
        break;
      }
    }
    if (answerer.empty()) continue;
    for (const Json& request : _chat.OpenRequests(clan)) {
      if (request.Get<std::string>("type") != "joinRequest") continue;
      const int64_t id = request["_id"].As<int64_t>();
      // An item's id is its time in milliseconds, so it doubles as the age of the request: one
      // with the id 1000000 is answered from 1020000 on, and a younger one at a later call.
      if (now.UnixMilliseconds() - id < JoinAnswerSeconds * 1000) continue;
      const std::string player = request.Get<std::string>("user");
      const bool accepts = !_clans.JoinRefusal(clan, player);
      _chat.AnswerJoin(id, answerer, accepts,
                       accepts ? "clans.chat.join_accepted?name1=" + answerer + "&name2=" + player : "");
    }
  }
}

void ChatBots::AnnounceKick(int64_t clan, const std::string& kicker, const std::string& player, const std::string& name,
                            DateTime now) {
  // ReadableUntil looks for kickedPlayer to end what the removed player can read, so player has to
  // be the name under which the clan listed them.
  _chat.AddItem(clan, kicker,
                Json::Object({{"type", "system"},
                              {"neighborhoodID", clan},
                              {"text", "clans.chat.kicked?player=" + name},
                              {"kickedPlayer", player}}),
                now);
}

int64_t ChatBots::LastActed() const {
  const auto rows = _database.Run("SELECT value FROM chat_bots WHERE key = 'last'");
  // No row, or one that is no number, gives 0, which CatchUp takes for a first run.
  return rows.empty() ? 0 : ParseInteger(rows[0][0]).value_or(0);
}

void ChatBots::SetLastActed(int64_t seconds) {
  _database.Run("INSERT OR REPLACE INTO chat_bots VALUES ('last', ?)", {std::to_string(seconds)});
}

}  // namespace Tidewell
