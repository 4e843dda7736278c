/*
 * Serves the chats of the clans: Handle checks a call's signature and fields and passes it to the
 * method for it, which reads or writes items in the chat_items table. An item is a JSON body under
 * an id that is its time in milliseconds, and changes to a single item go through Find and Store.
 * Two caches, the open requests and the newest ids of each clan, are filled when first needed and
 * must be kept in step with the writes to the table. The bots use the public methods such as
 * AddItem and AnswerJoin directly, without the checks made for clients.
 */
#include "server/chat/chat_server.h"

#include <algorithm>
#include <set>

#include "base/text/format.h"
#include "base/text/text.h"
#include "server/http/signatures.h"
#include "server/storage/database.h"

namespace Tidewell {
namespace {

constexpr int64_t Day = 86'400;
// How long the gifts to a request are known after it, in milliseconds as the items' ids count.
constexpr int64_t GiftsKnown = 30 * Day * 1000;

// The refusals that a client of ours can meet in play; each answers its word with 200.
constexpr const char* NoAccess = "no access";
constexpr const char* NoRights = "no rights";
constexpr const char* NoMessage = "no message";
constexpr const char* Full = "full";
constexpr const char* OwnRequest = "own request";
constexpr const char* RequestRunning = "request running";
constexpr const char* AlreadyJoined = "already-joined";

// Bytes that do not come through decoding and encoding unchanged are no valid UTF-8.
bool IsUtf8(std::string_view text) { return EncodeUtf8(DecodeUtf8(text)) == text; }

bool IsUid(std::string_view text) {
  return !text.empty() && text.size() <= 64 && std::ranges::all_of(text, [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

// The keys that each kind of item may carry, beside "type" and "neighborhoodID".
const std::set<std::string, std::less<>>& KeysOf(std::string_view kind) {
  // An empty set stands for an unknown kind in CheckData, so a kind that is known needs at least
  // one key here.
  static const std::set<std::string, std::less<>> text{"text"};
  static const std::set<std::string, std::less<>> system{"localeKey",
                                                         "dynamicLocaleParams",
                                                         "staticLocaleParams",
                                                         "addedPlayer",
                                                         "quitPlayer",
                                                         "kickedPlayer",
                                                         "text",
                                                         "player",
                                                         "resource",
                                                         "emblem_unlock"};
  static const std::set<std::string, std::less<>> request{"consumable", "amount", "requestEndTime"};
  static const std::set<std::string, std::less<>> join{"ps", "localeKey", "dynamicLocaleParams", "text"};
  static const std::set<std::string, std::less<>> nickname{"text", "oldNickname", "newNickname"};
  static const std::set<std::string, std::less<>> none;
  if (kind == "_text") return text;
  if (kind == "system") return system;
  if (kind == "request") return request;
  if (kind == "joinRequest") return join;
  if (kind == "nicknameChange") return nickname;
  return none;
}

// The notices' keys that the game writes.
bool IsNoticeKey(std::string_view key) {
  // Kick notices and emblem unlocks are not among these: they carry a text in place of a key and
  // are checked on their own in CheckData.
  static const std::set<std::string, std::less<>> keys{
      "chat.system.neighborhood.create", "chat.system.neighborhood.joined", "chat.system.neighborhood.quit",
      "clans.chat.player_added",         "chat.system.regatta.started",     "clans.chat.collect.after"};
  return keys.contains(key);
}

// A text key with parameters, "key?a=1&b=2", whose key is the one given.
bool IsTextKey(std::string_view text, std::string_view key) {
  // "clans.chat.kicked?player=Ann" passes for "clans.chat.kicked", but the bare key does not, nor
  // does a longer key that only begins with it.
  return text.starts_with(key) && text.size() > key.size() && text[key.size()] == '?';
}

bool IsEmblem(std::string_view text) {
  const auto emblem = Json::TryParse(text);
  // An emblem such as {"type":"icons","code":12} has exactly these two members; the size check
  // keeps out anything added to them.
  if (!emblem || !emblem->IsObject() || emblem->Size() != 2) return false;
  const Json& type = (*emblem)["type"];
  const Json& code = (*emblem)["code"];
  return type.IsString() && (type.String() == "icons" || type.String() == "shapes") && code.IsInteger() &&
         code.As<int64_t>() >= 0 && code.As<int64_t>() < 256;
}

std::string Id(int64_t id) { return std::to_string(id); }

}  // namespace

// One row of chat_items. Id, User and Kind also stand in Body, as "_id", "user" and "type"; Store
// writes the first two into it anew.
struct ChatServer::Item {
  int64_t Id = 0;
  int64_t Clan = 0;
  std::string User;
  std::string Kind;
  // A join request can also be "declined" or "withdrawn". Forget keeps only "open" and "accepted"
  // items beyond the newest.
  std::string State;  // "open" for a help or join request that stands; "accepted", or empty.
  std::string UniqueId;
  Json Body;

  // The columns are taken by position, so a SELECT that feeds this must name them in the order
  // that Find does.
  static Item FromRow(const Database::Row& row) {
    return {ParseInteger(row[0]).value_or(0),
            ParseInteger(row[1]).value_or(0),
            row[2],
            row[3],
            row[4],
            row[5],
            Json::Parse(row[6])};
  }
};

ChatServer::ChatServer(Database& database, const ClanDirectory& clans) : _database(database), _clans(clans) {
  _database.Run(
      "CREATE TABLE IF NOT EXISTS chat_items (id INTEGER PRIMARY KEY, clan INTEGER, user TEXT, kind TEXT, "
      "state TEXT, unique_id TEXT, item TEXT)");
  _database.Run("CREATE INDEX IF NOT EXISTS chat_items_clan ON chat_items (clan, id)");
  // The gifts to a request that named themselves, so that one sent again counts once.
  _database.Run("CREATE TABLE IF NOT EXISTS chat_gifts (item INTEGER, unique_id TEXT, PRIMARY KEY (item, unique_id))");
  // New ids go on from the highest one stored, so that they keep rising after a restart even if
  // the clock has gone back. An empty table leaves the count at 0.
  const auto newest = _database.Run("SELECT MAX(id) FROM chat_items");
  if (!newest.empty()) _lastId = ParseInteger(newest[0][0]).value_or(0);
}

ServerReply ChatServer::Handle(std::string_view call, const ServerCall& request, DateTime now) {
  CheckShortSignatureBeforeValues(request, now);
  const std::string sender = request.Text("id", 64);
  if (sender.empty()) Malformed("id is missing");
  // The values are dropped here: the reads only check the form of these fields, so that a
  // malformed one is refused in calls that do not use it too.
  for (const char* field : {"neighborhoodID", "messageID", "from", "limitFrom"}) request.Number(field, 0, INT64_MAX);
  request.Text("player", 64);
  request.Text("uniqueID", 200);

  if (call == "get") return Get(request, sender, now);
  if (call == "count") return Count(request, sender, now);
  if (call == "add") return Add(request, sender, now);
  if (call == "remove") return Remove(request, sender);
  if (call == "get-join-request") return GetJoinRequest(request, sender);
  if (call == "get-requests") return GetRequests(request, sender, now);
  if (call == "remove-join-request") return RemoveJoinRequest(request, sender);
  if (call == "accept-join-request") return AnswerJoinRequest(request, sender, true);
  if (call == "decline-join-request") return AnswerJoinRequest(request, sender, false);
  if (call == "help") return Help(request, sender, now);
  // Reached only with a good signature and well-formed fields, as those are checked before the
  // call's name.
  throw RequestRefused(404, "the chat has no such call");
}

// Gives the highest id that the player may read in the clan: no limit for a member, nothing for a
// stranger, and for one removed within the last day the id of the notice of it.
std::optional<int64_t> ChatServer::ReadableUntil(int64_t clan, const std::string& player, DateTime now) const {
  if (clan == 0) return std::nullopt;
  if (_clans.RankOf(clan, player)) return INT64_MAX;
  const auto removed = _clans.RemovedAt(clan, player);
  if (!removed || now - removed->At > Days(1)) return std::nullopt;

  // Up to the notice of the removal, once it has come: a kick's names the player as the clan listed them.
  const int64_t since = removed->At.UnixMilliseconds();
  for (const Json& item : Items(clan)) {
    const int64_t id = item["_id"].As<int64_t>();
    // Notices older than the removal are passed over, as they can only tell of an earlier stay in
    // the clan.
    if (id < since) continue;
    if (item.Get<std::string>("kickedPlayer") == removed->ListedAs || item.Get<std::string>("quitPlayer") == player)
      return id;
  }
  // Until the notice comes, items up to a minute after the removal can be read: one removed at
  // 5000000 reads up to 5060000.
  return since + 60'000;
}

ServerReply ChatServer::Get(const ServerCall& request, const std::string& sender, DateTime now) {
  const int64_t clan = request.RequiredNumber("neighborhoodID", 0, INT64_MAX);
  const auto until = ReadableUntil(clan, sender, now);
  if (!until) return ServerReply::Refusal(NoAccess);
  // The item with the id in from is left out, as the client has it already, while the one in
  // limitFrom is included: from 100 and limitFrom 150 give the items from 150 on.
  const int64_t from = request.Number("from", 0, INT64_MAX).value_or(0);
  const int64_t limitFrom = request.Number("limitFrom", 0, INT64_MAX).value_or(0);

  // A poll asks for the few items after the last it has: only those are read.
  Json reply = Json::Array();
  for (const auto& row :
       _database.Run("SELECT item FROM chat_items WHERE clan = ? AND id > ? AND id >= ? AND id <= ? ORDER BY id",
                     {Id(clan), Id(from), Id(limitFrom), Id(*until)}))
    reply.Add(Json::Parse(row[0]));
  return {200, reply.ToText()};
}

ServerReply ChatServer::Count(const ServerCall& request, const std::string& sender, DateTime now) {
  const int64_t clan = request.RequiredNumber("neighborhoodID", 0, INT64_MAX);
  const auto until = ReadableUntil(clan, sender, now);
  if (!until) return ServerReply::Refusal(NoAccess);
  const int64_t from = request.Number("from", 0, INT64_MAX).value_or(0);
  // Here the item with the id in from counts too, unlike in Get, and the sender's own items do
  // not.
  const auto rows =
      _database.Run("SELECT COUNT(*) FROM chat_items WHERE clan = ? AND id >= ? AND id <= ? AND user != ?",
                    {Id(clan), Id(from), Id(*until), sender});
  return {200, rows.empty() ? "0" : rows[0][0], "text/plain"};
}

// Ends in one of three ways: Malformed for data that breaks the format, a refusal's word for a
// well-formed item that the sender may not add now, or nothing when it may be stored. The keys are
// checked first, for all kinds alike, then what each kind needs.
std::optional<std::string> ChatServer::CheckData(int64_t clan, const Json& data, const std::string& sender,
                                                 DateTime now) const {
  const std::string kind = data.Get<std::string>("type");
  const auto& allowed = KeysOf(kind);
  if (allowed.empty()) Malformed("data is of no kind that the chat knows");
  for (const auto& [key, value] : data.Members()) {
    if (key == "type") continue;
    if (key == "neighborhoodID") {
      // The clan may be left out of the data, but if it is there it has to be the one the call
      // names.
      if (!value.IsInteger() || value.As<int64_t>() != clan) Malformed("data names another clan");
      continue;
    }
    if (!allowed.contains(key)) Malformed("data holds the key " + key);
    // These three need not be texts; their values are checked below, with the kind that may carry
    // them.
    if (key == "amount" || key == "requestEndTime" || key == "emblem_unlock") continue;
    if (!value.IsString()) Malformed(key + " is no text");
    // The length is counted in characters and not in bytes, so letters that take several bytes do
    // not shorten what may be written.
    if (!IsUtf8(value.String()) || CharacterCount(value.String()) > MaxTextLength) Malformed(key + " is too long");
  }

  const auto text = data.Get<std::optional<std::string>>("text");
  const auto key = data.Get<std::optional<std::string>>("localeKey");
  const auto dynamic = data.Get<std::optional<std::string>>("dynamicLocaleParams");
  if (dynamic && *dynamic != "playerName") Malformed("dynamicLocaleParams names what the chat does not fill");

  if (kind == "_text") {
    if (!text) Malformed("a text has no text");
  } else if (kind == "system") {
    if (data.Contains("emblem_unlock")) {
      if (!text || !IsEmblem(*text) || data["emblem_unlock"] != Json(true)) Malformed("an emblem unlock is malformed");
    } else if (data.Contains("kickedPlayer")) {
      if (!text || !IsTextKey(*text, "clans.chat.kicked")) Malformed("a kick notice is malformed");
      // The word of the sender is not enough: the clan's directory must know that they have just
      // removed this very player.
      if (!_clans.HasJustKicked(clan, sender, data.Get<std::string>("kickedPlayer"))) return NoRights;
    } else {
      if (text || !key || !IsNoticeKey(*key)) Malformed("a notice names no key of the game");
    }
    // Players can tell only of their own coming and going; only the kick notice speaks of another.
    if (data.Contains("addedPlayer") && data.Get<std::string>("addedPlayer") != sender) return NoRights;
    if (data.Contains("quitPlayer") && data.Get<std::string>("quitPlayer") != sender) return NoRights;
    if (const auto fixed = data.Get<std::optional<std::string>>("staticLocaleParams")) {
      const std::string resource = data.Get<std::string>("resource");
      // The uid is what stands between the two fixed ends, 11 and 5 characters long:
      // "consumable.wheat.name" has 21, so 5 are taken from position 11, which is "wheat".
      const bool isResource = resource.starts_with("consumable.") && resource.ends_with(".name") &&
                              IsUid(std::string_view(resource).substr(11, resource.size() - 16));
      if (*fixed != "resource" || !isResource) Malformed("staticLocaleParams names what the chat does not fill");
    }
  } else if (kind == "request") {
    // A missing amount or end, or one that is no integer, becomes 0 and fails the range checks
    // below.
    const int64_t amount = data["amount"].IsInteger() ? data["amount"].As<int64_t>() : 0;
    const int64_t end = data["requestEndTime"].IsInteger() ? data["requestEndTime"].As<int64_t>() : 0;
    if (!IsUid(data.Get<std::string>("consumable"))) Malformed("consumable is no uid");
    if (amount < 1 || amount > 100) Malformed("amount must be from 1 to 100");
    if (end <= now.UnixSeconds() || end > now.UnixSeconds() + Day) Malformed("requestEndTime must be within a day");
    const auto running =
        _database.Run("SELECT item FROM chat_items WHERE clan = ? AND user = ? AND kind = 'request' AND state = 'open'",
                      {Id(clan), sender});
    // Only a request whose end is still to come blocks a new one; one that is over but not yet
    // taken stays open without standing in the way.
    for (const auto& row : running)
      if (Json::Parse(row[0])["requestEndTime"].As<int64_t>() > now.UnixSeconds()) return RequestRunning;
  } else if (kind == "joinRequest") {
    if (data.Get<std::string>("ps") != "0" && !data["ps"].IsNull()) Malformed("ps is written by the server");
    if (key && *key != "chat.system.neighborhood.request_join") Malformed("a join request names another key");
  } else if (kind == "nicknameChange") {
    if (!text || !IsTextKey(*text, "clans.chat.nick_changed")) Malformed("a nickname change is malformed");
  }
  return std::nullopt;
}

ServerReply ChatServer::Add(const ServerCall& request, const std::string& sender, DateTime now) {
  const int64_t clan = request.RequiredNumber("neighborhoodID", 0, INT64_MAX);
  const std::string& text = request.Optional("data");
  // The size is checked before parsing, so that no large text is parsed only to be refused.
  if (text.size() > MaxDataSize) Malformed("data is over 4 KB");
  const auto data = Json::TryParse(text);
  // The lines below use the value without another check, so they rely on Malformed not returning.
  if (!data || !data->IsObject()) Malformed("data is no object");
  const std::string uniqueId = request.Text("uniqueID", 200);
  if (const auto refusal = CheckData(clan, *data, sender, now)) return ServerReply::Refusal(*refusal);
  // Clan 0 stands for no clan: the data is checked like any other, but nothing is stored.
  if (clan == 0) return ServerReply::Ok();

  const std::string kind = data->Get<std::string>("type");
  if (kind == "joinRequest") {
    if (_clans.ClanOf(sender) != 0) return ServerReply::Refusal(AlreadyJoined);
    // A player has at most one open join request, so a new one withdraws those sent to other clans
    // too.
    _database.Run(
        "UPDATE chat_items SET state = 'withdrawn' WHERE user = ? AND kind = 'joinRequest' AND state = 'open'",
        {sender});
    // The withdrawn requests may belong to any clan, so the open requests of all clans are dropped
    // and read again when needed.
    _openRequests.clear();
  } else if (!_clans.RankOf(clan, sender)) {
    const auto removed = _clans.RemovedAt(clan, sender);
    // Someone who has just left is no longer a member, yet their quit notice has to get in: it is
    // taken for ten minutes after the removal.
    const bool leaving = data->Get<std::string>("quitPlayer") == sender && removed && now - removed->At < Minutes(10);
    if (!leaving) return ServerReply::Refusal(NoAccess);
  }
  // An item sent again under its uniqueID is answered like a success and not stored twice.
  if (!uniqueId.empty() &&
      !_database.Run("SELECT id FROM chat_items WHERE clan = ? AND unique_id = ?", {Id(clan), uniqueId}).empty())
    return ServerReply::Ok();

  Item item{.Id = NextId(now),
            .Clan = clan,
            .User = sender,
            .Kind = kind,
            .State = kind == "request" || kind == "joinRequest" ? "open" : "",
            .UniqueId = uniqueId,
            .Body = *data};
  // Store comes before Forget, which may read the newest ids from the table and counts on finding
  // this item there. Store also puts the id and the user into the body that goes back to the
  // client.
  Store(item);
  Forget(clan, item.Id);
  return {200, item.Body.ToText()};
}

ServerReply ChatServer::Remove(const ServerCall& request, const std::string& sender) {
  const auto item = Find(request.RequiredNumber("messageID", 0, INT64_MAX));
  if (!item) return ServerReply::Refusal(NoMessage);
  if (item->User != sender) return ServerReply::Refusal(NoRights);
  RemoveItem(item->Id);
  return ServerReply::Ok();
}

ServerReply ChatServer::GetJoinRequest(const ServerCall& request, const std::string& sender) {
  const int64_t clan = request.RequiredNumber("neighborhoodID", 0, INT64_MAX);
  const std::string& player = request.Optional("player");
  // Asking after another player's request gets the same answer as when there is none.
  if (player != sender) return {200, ""};
  const auto rows = _database.Run(
      "SELECT item FROM chat_items WHERE clan = ? AND user = ? AND kind = 'joinRequest' AND state IN ('open', "
      "'accepted') ORDER BY id DESC LIMIT 1",
      {Id(clan), sender});
  return {200, rows.empty() ? "" : rows[0][0]};
}

ServerReply ChatServer::GetRequests(const ServerCall& request, const std::string& sender, DateTime now) {
  const int64_t clan = request.RequiredNumber("neighborhoodID", 0, INT64_MAX);
  // A player just removed, whose chat is still open on the old clan until the notice of it comes, hears of none.
  if (!_clans.RankOf(clan, sender))
    return ReadableUntil(clan, sender, now) ? ServerReply{200, "[]"} : ServerReply::Refusal(NoAccess);
  Json reply = Json::Array();
  // OpenRequests returns copies, so moving them out leaves the cached ones whole.
  for (Json& request : OpenRequests(clan)) reply.Add(std::move(request));
  return {200, reply.ToText()};
}

ServerReply ChatServer::RemoveJoinRequest(const ServerCall& request, const std::string& sender) {
  const int64_t clan = request.RequiredNumber("neighborhoodID", 0, INT64_MAX);
  if (clan != 0) WithdrawJoinRequest(clan, sender);
  return ServerReply::Ok();
}

ServerReply ChatServer::AnswerJoinRequest(const ServerCall& request, const std::string& sender, bool accept) {
  auto item = Find(request.RequiredNumber("messageID", 0, INT64_MAX));
  const std::string text = request.Text("text", ChatServer::MaxTextLength);
  // Only an open request can be answered, so of two elders who answer the same one the second gets
  // this refusal.
  if (!item || item->Kind != "joinRequest" || item->State != "open") return ServerReply::Refusal(NoMessage);
  const auto rank = _clans.RankOf(item->Clan, sender);
  if (!rank || *rank == ClanRank::Member) return ServerReply::Refusal(NoRights);

  AnswerJoin(item->Id, sender, accept, text);
  return ServerReply::Ok();
}

// Checks neither the rank nor the state: AnswerJoinRequest and the bots do so before they call. An
// id that is gone is passed over.
void ChatServer::AnswerJoin(int64_t id, const std::string& accepter, bool accept, const std::string& text) {
  auto item = Find(id);
  if (!item) return;
  if (accept) {
    item->State = "accepted";
    // HasAcceptedJoin compares this name later, so it must be that of the member who let the
    // player in.
    item->Body.Set("accepter", accepter);
    item->Body.Set("text", text);
  } else {
    item->State = "declined";
  }
  // Neither answer leaves the state "open", so Store also takes the request out of the cached open
  // ones.
  Store(*item);
}

// Adds one piece without asking whether the request is full, which callers check first. A helper
// who gives twice is listed twice, as the length of the list is the number of pieces.
void ChatServer::AddHelper(int64_t id, const std::string& helper) {
  auto item = Find(id);
  if (!item) return;
  Json& helpers =
      item->Body.Contains("helpers") ? *item->Body.Find("helpers") : item->Body.Set("helpers", Json::Array());
  helpers.Add(helper);
  Store(*item);
}

// The gifts counted to a request outlive it, so that one sent again once its author has taken the request is still
// known; those to items a month older than this one are forgotten.
void ChatServer::RemoveItem(int64_t id) {
  _database.Run("DELETE FROM chat_items WHERE id = ?", {Id(id)});
  _database.Run("DELETE FROM chat_gifts WHERE item < ?", {Id(id - GiftsKnown)});
  // The id comes without its clan, so the open requests of each cached clan are searched; ids are
  // unique over all clans.
  for (auto& [clan, requests] : _openRequests) requests.erase(id);
  // An item older than the newest takes its place among them.
  std::erase_if(_newest, [id](const auto& entry) { return std::ranges::binary_search(entry.second, id); });
}

// Each clan comes once and in ascending order, which the binary search in ChatBots needs.
std::vector<int64_t> ChatServer::ClansAskedToJoin() const {
  std::vector<int64_t> clans;
  for (const auto& row :
       _database.Run("SELECT DISTINCT clan FROM chat_items WHERE state = 'open' AND kind = 'joinRequest'"))
    clans.push_back(ParseInteger(row[0]).value_or(0));
  std::ranges::sort(clans);
  return clans;
}

std::vector<Json> ChatServer::OpenRequests(int64_t clan) const {
  // An entry with no requests still counts as read, so a clan where nobody asks costs one query
  // and not one for each call.
  auto [kept, isNew] = _openRequests.try_emplace(clan);
  if (isNew)
    for (const auto& row : _database.Run(
             "SELECT id, item FROM chat_items WHERE clan = ? AND state = 'open' AND kind IN ('request', 'joinRequest')",
             {Id(clan)}))
      kept->second.emplace(ParseInteger(row[0]).value_or(0), Json::Parse(row[1]));
  std::vector<Json> requests;
  requests.reserve(kept->second.size());
  // Copies are handed out, so a caller can add, answer or remove items while it goes through the
  // list.
  for (const auto& [id, request] : kept->second) requests.push_back(request);
  return requests;
}

ServerReply ChatServer::Help(const ServerCall& request, const std::string& sender, DateTime now) {
  const int64_t id = request.RequiredNumber("messageID", 0, INT64_MAX);
  // A gift counted before, sent again after its answer was lost, stands whatever came since, the request's take by its
  // author too: every refusal after this says that the gift was not counted, and the giver keeps the piece.
  const std::string gift = request.Text("uniqueID", 200);
  if (!gift.empty() &&
      !_database.Run("SELECT 1 FROM chat_gifts WHERE item = ? AND unique_id = ?", {Id(id), gift}).empty())
    return ServerReply::Ok();
  auto item = Find(id);
  if (!item || item->Kind != "request" || item->State != "open") return ServerReply::Refusal(NoMessage);
  // Only a member gives, also one whose chat still shows the clan they have just left.
  if (!_clans.RankOf(item->Clan, sender)) return ServerReply::Refusal(NoAccess);
  if (item->User == sender) return ServerReply::Refusal(OwnRequest);
  Json& helpers =
      item->Body.Contains("helpers") ? *item->Body.Find("helpers") : item->Body.Set("helpers", Json::Array());
  // This copy of the item serves only for counting: with amount 3, a request with 2 helpers takes
  // one more and one with 3 is full. AddHelper reads the item anew and stores the gift.
  if (static_cast<int64_t>(helpers.Size()) >= item->Body["amount"].As<int64_t>()) return ServerReply::Refusal(Full);
  (void)now;
  AddHelper(item->Id, sender);
  // Only a counted gift is noted, so one that was refused can be sent again under the same
  // uniqueID and still count.
  if (!gift.empty()) _database.Run("INSERT INTO chat_gifts (item, unique_id) VALUES (?, ?)", {Id(item->Id), gift});
  return ServerReply::Ok();
}

bool ChatServer::HasAcceptedJoin(int64_t clan, const std::string& accepter, const std::string& player) const {
  for (const auto& row : _database.Run(
           "SELECT item FROM chat_items WHERE clan = ? AND user = ? AND kind = 'joinRequest' AND state = 'accepted'",
           {Id(clan), player}))
    if (Json::Parse(row[0]).Get<std::string>("accepter") == accepter) return true;
  return false;
}

std::vector<std::pair<int64_t, std::string>> ChatServer::AcceptedJoins() const {
  std::vector<std::pair<int64_t, std::string>> accepted;
  for (const auto& row :
       _database.Run("SELECT clan, user FROM chat_items WHERE kind = 'joinRequest' AND state = 'accepted' ORDER BY id"))
    accepted.emplace_back(ParseInteger(row[0]).value_or(0), row[1]);
  return accepted;
}

void ChatServer::WithdrawJoinRequest(int64_t clan, const std::string& player) {
  // An accepted request is withdrawn too, so HasAcceptedJoin and AcceptedJoins no longer find it.
  // The row stays until Forget clears it away.
  _database.Run(
      "UPDATE chat_items SET state = 'withdrawn' WHERE clan = ? AND user = ? AND kind = 'joinRequest' AND state IN "
      "('open', 'accepted')",
      {Id(clan), player});
  // The table was changed without Store, so the clan's cached requests are dropped and read again
  // at the next call.
  _openRequests.erase(clan);
}

// Adds an item for the server itself, with none of the checks of Add on data, membership or
// repeats: the caller answers for the form of the data. The body returned holds the new id and the
// user.
Json ChatServer::AddItem(int64_t clan, const std::string& user, Json data, DateTime now) {
  const std::string kind = data.Get<std::string>("type");
  Item item{.Id = NextId(now),
            .Clan = clan,
            .User = user,
            .Kind = kind,
            .State = kind == "request" || kind == "joinRequest" ? "open" : "",
            .Body = std::move(data)};
  Store(item);
  Forget(clan, item.Id);
  return item.Body;
}

std::vector<Json> ChatServer::Items(int64_t clan) const {
  std::vector<Json> items;
  for (const auto& row : _database.Run("SELECT item FROM chat_items WHERE clan = ? ORDER BY id", {Id(clan)}))
    items.push_back(Json::Parse(row[0]));
  return items;
}

std::optional<ChatServer::Item> ChatServer::Find(int64_t id) const {
  const auto rows =
      _database.Run("SELECT id, clan, user, kind, state, unique_id, item FROM chat_items WHERE id = ?", {Id(id)});
  if (rows.empty()) return std::nullopt;
  return Item::FromRow(rows[0]);
}

// Writes a new item or replaces the one with the same id, and brings the caller's Body and the
// cached open requests in line with it.
void ChatServer::Store(Item& item) {
  Json body = Json::Object({{"_id", item.Id}, {"user", item.User}});
  // A body read back from the table already holds these two; they are skipped so that the item's
  // own fields win.
  for (const auto& [key, value] : item.Body.Members())
    if (key != "_id" && key != "user") body.Set(key, value);
  _database.Run("INSERT OR REPLACE INTO chat_items VALUES (?, ?, ?, ?, ?, ?, ?)",
                {Id(item.Id), Id(item.Clan), item.User, item.Kind, item.State, item.UniqueId, body.ToText()});
  item.Body = std::move(body);
  // A clan that is not cached yet is left so: an entry made here with this one item would pass for
  // the full list in OpenRequests.
  if (const auto kept = _openRequests.find(item.Clan); kept != _openRequests.end()) {
    if (item.State == "open" && (item.Kind == "request" || item.Kind == "joinRequest"))
      kept->second.insert_or_assign(item.Id, item.Body);
    else
      kept->second.erase(item.Id);
  }
}

// An addition pushes at most the oldest of the newest items out of them: what stands behind it is looked at, and no
// kept item.
void ChatServer::Forget(int64_t clan, int64_t added) {
  auto [newest, isNew] = _newest.try_emplace(clan);
  // The rows come newest first and are put in at the front, so the list runs from the oldest to
  // the newest, the order that RemoveItem's binary search needs. The added item is among them, as
  // it is stored before this call.
  if (isNew) {
    for (const auto& row : _database.Run("SELECT id FROM chat_items WHERE clan = ? ORDER BY id DESC LIMIT ?",
                                         {Id(clan), std::to_string(KeptItems)}))
      newest->second.push_front(ParseInteger(row[0]).value_or(0));
  } else {
    // If KeptItems were 3 and the list held 5, 7 and 9, adding 12 would leave 7, 9 and 12, and the
    // items below 7 would go.
    newest->second.push_back(added);
    if (newest->second.size() > KeptItems) newest->second.pop_front();
  }
  if (newest->second.size() < KeptItems) return;
  // Open requests and accepted joins stay however old they are, as they are still to be acted on.
  _database.Run("DELETE FROM chat_items WHERE clan = ? AND id < ? AND state NOT IN ('open', 'accepted')",
                {Id(clan), Id(newest->second.front())});
}

int64_t ChatServer::NextId(DateTime now) {
  // Ids rise strictly over all clans, even when two items share a millisecond or the time given
  // lies in the past: after 5000, a time of 4000 or 5000 gives 5001, and 9000 gives 9000. What
  // bots do for past steps therefore still lands behind the newest item.
  _lastId = std::max(now.UnixMilliseconds(), _lastId + 1);
  return _lastId;
}

}  // namespace Tidewell
