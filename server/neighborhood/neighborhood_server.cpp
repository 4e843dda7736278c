/*
 * Answers the clan calls of the game: Handle checks a request and picks the method by the call's
 * name, and the method reads and writes through the clan store. Outcomes a player can meet, such
 * as a missing clan or too low a rank, go back as refusal texts, while bad input goes to Malformed
 * and an unknown call throws a 404. Calls made by a sitting member pass the sender through
 * ListedAs first, because the clan may list that player under an earlier farm's id.
 */
#include "server/neighborhood/neighborhood_server.h"

#include <algorithm>

#include "base/text/format.h"
#include "base/text/text.h"
#include "server/http/signatures.h"
#include "server/neighborhood/listed_member.h"
#include "server/state/state_store.h"

namespace Tidewell {
namespace {

constexpr size_t MaxDataBytes = 4096;
constexpr size_t MaxExcludes = 1000;
// A level parameter above this is turned down, while a level taken from clan data or from a stored
// state is clamped to it.
constexpr int64_t MaxLevel = 100'000;
constexpr std::string_view Languages[] = {"en", "de"};
constexpr const char* StateTable = "state";

// Counts code points, not bytes, so "Zoë" is 3 long although it takes 4 bytes. Bytes that are not
// valid UTF-8 do not survive decoding and encoding unchanged, which is how they are noticed.
size_t CharacterCount(const std::string& text, const std::string& field) {
  const std::u32string characters = DecodeUtf8(text);
  if (EncodeUtf8(characters) != text) Malformed(field + " is not UTF-8 text");
  return characters.size();
}

// Splits at commas and skips empty parts, so "5,,7," gives 5 and 7.
std::vector<int64_t> Excludes(const ServerCall& request) {
  std::vector<int64_t> ids;
  std::string_view rest = request.Optional("excludes");
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    const std::string id(rest.substr(0, comma));
    if (!id.empty()) ids.push_back(WholeNumber(id, "excludes", INT64_MIN, INT64_MAX));
    // Checked inside the loop, so an overlong list stops at its 1001st id instead of being read to
    // the end.
    if (ids.size() > MaxExcludes) Malformed("excludes holds more than 1000 ids");
    // The last part has no comma after it. Without the npos case, comma + 1 would wrap to 0,
    // nothing would be removed and the loop would not end.
    rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
  }
  return ids;
}

// Every parameter that a call may carry is checked, whether the call reads it or not.
void CheckParameters(const ServerCall& request) {
  // The values are dropped here, since the calls are made for their checks alone. Just the id is
  // demanded; a method that needs another parameter asks for it again as a required one.
  request.RequiredText("id", 200);
  request.Number("neighborhoodID", INT64_MIN, INT64_MAX);
  request.Number("level", 0, MaxLevel);
  request.Number("maxLevel", 0, MaxLevel);
  request.Number("limit", 1, 100);
  request.Number("ps", 0, UINT32_MAX);
  request.Number("lastRegattaTime", 0, UINT32_MAX);
  request.Number("realSpent", 0, UINT32_MAX);
  request.Number("realSpentSum", INT64_MIN, INT64_MAX);
  request.Number("maxRegattaLeague", 0, UINT32_MAX);
  for (const char* field : {"player", "playerId", "master", "user", "redirectedFrom", "redirectedTo"})
    request.Text(field, 200);
  request.Text("name", 30);
  request.Text("language", 16);
  request.Text("role", 16);
  request.Text("useSmartSearch", 5);
  if (request.Optional("data").size() > MaxDataBytes) Malformed("data is over 4 KB");
  Excludes(request);
}

int64_t ClanId(const ServerCall& request) { return request.RequiredNumber("neighborhoodID", INT64_MIN, INT64_MAX); }

// The clan data of a create or an update: a JSON object of the record's keys.
ClanSettings Settings(const ServerCall& request) {
  // Malformed must not return, as the code after each check relies on it: here data is
  // dereferenced right away.
  const std::optional<Json> data = Json::TryParse(request.Required("data"));
  if (!data || !data->IsObject()) Malformed("data is no object");
  // A null value reads as an empty text, and as 0 in the number reader below. The length limit
  // counts characters, not bytes.
  const auto text = [&](std::string_view key, size_t maxCharacters) {
    const Json& value = (*data)[key];
    if (value.IsNull()) return std::string();
    if (!value.IsString()) Malformed(Format("data.{} is no text", key));
    if (CharacterCount(value.String(), "data." + std::string(key)) > maxCharacters)
      Malformed(Format("data.{} is longer than {} characters", key, maxCharacters));
    return value.String();
  };
  const auto number = [&](std::string_view key, int64_t highest) {
    const Json& value = (*data)[key];
    if (value.IsNull()) return uint32_t{0};
    // The range is checked before the cast, since -1 would otherwise become 4294967295. No caller
    // passes a highest value above UINT32_MAX, so the cast loses nothing.
    if (!value.IsInteger() || value.As<int64_t>() < 0 || value.As<int64_t>() > highest)
      Malformed(Format("data.{} must be a whole number from 0 to {}", key, highest));
    return static_cast<uint32_t>(value.As<int64_t>());
  };
  ClanSettings settings{.Name = text("name", 30),
                        .Description = text("description", 50),
                        .Logo = number("logo", UINT32_MAX),
                        .MinLevel = number("minLevel", 999),
                        .Access = text("access", 16),
                        .Language = text("language", 16),
                        .ShowStat = number("showStat", UINT32_MAX),
                        .PlayersRatingSum = number("playersRatingSum", UINT32_MAX)};
  // An absent access or language arrives as an empty text and is turned down by these two checks.
  // The defaults in ClanSettings do not step in, because each field is set explicitly above.
  if (settings.Access != "open" && settings.Access != "request") Malformed("data.access is neither open nor request");
  if (std::ranges::find(Languages, settings.Language) == std::end(Languages))
    Malformed("data.language is no known language");
  return settings;
}

}  // namespace

ServerReply NeighborhoodServer::Handle(std::string_view call, const ServerCall& request, DateTime now) {
  // Only the spending report goes out unsigned.
  if (call == "set-real-spent-sum") {
    CheckParameters(request);
    return SetRealSpentSum(request);
  }
  using Handler = ServerReply (NeighborhoodServer::*)(const ServerCall&);
  static const std::pair<std::string_view, Handler> handlers[] = {
      {"get", &NeighborhoodServer::Get},
      {"update", &NeighborhoodServer::Update},
      {"join", &NeighborhoodServer::Join},
      {"accept-join", &NeighborhoodServer::AcceptJoin},
      {"quit", &NeighborhoodServer::Quit},
      {"kick", &NeighborhoodServer::Kick},
      {"set-role", &NeighborhoodServer::SetRole},
      {"search", &NeighborhoodServer::Search},
      {"search-name", &NeighborhoodServer::SearchName},
  };
  // Create is not in the table because it also takes the time. For that call the iterator stays at
  // the end, so it must be answered before the last line dereferences the iterator.
  const auto handler = std::ranges::find(handlers, call, &std::pair<std::string_view, Handler>::first);
  if (handler == std::end(handlers) && call != "create") throw RequestRefused(404, "there is no such clan call");
  // The game signs its clan requests before it writes their values.
  CheckShortSignatureBeforeValues(request, now);
  CheckParameters(request);
  if (call == "create") return Create(request, now);
  return (this->*handler->second)(request);
}

ServerReply NeighborhoodServer::Get(const ServerCall& request) {
  const std::optional<Clan> clan = _clans.Find(ClanId(request));
  if (!clan || clan->IsRemoved) return ServerReply::Refusal("no neighborhood");
  return {.Body = _clans.Record(*clan).ToText()};
}

ServerReply NeighborhoodServer::Create(const ServerCall& request, DateTime now) {
  const std::string& sender = request.Required("id");
  ClanSettings settings = Settings(request);
  // The minimum is checked here and not in Settings, because Update uses Settings too and then
  // replaces the name with the stored one.
  if (CharacterCount(settings.Name, "data.name") < 3) Malformed("data.name is shorter than 3 characters");
  if (const std::optional<int64_t> own = _clans.ClanOf(sender)) {
    // The same founding sent again after its answer was lost: the clan that it made, which the founder alone is in.
    const std::optional<Clan> clan = _clans.Find(*own);
    const std::vector<ClanMember> members = _clans.Members(*own);
    // The repeated call gets the same id as the first one. A different name, a second member or a
    // lower rank shows that this is not such a repeat, and the answer is "already-joined".
    if (clan && clan->Settings.Name == settings.Name && members.size() == 1 && members[0].Player == sender &&
        members[0].Rank == ClanRank::Admin)
      return {.Body = std::to_string(*own), .ContentType = "text/plain"};
    return ServerReply::Refusal("already-joined");
  }
  // Parsed a second time because ClanSettings has no place for avgLevel. Settings has already
  // established that the text is a JSON object, so the dereference below holds.
  const std::optional<Json> data = Json::TryParse(request.Optional("data"));
  // In a clan of one, the average level is the founder's own. An avgLevel of -5 becomes 0, 250000
  // becomes 100000, and a value that is not an integer counts as 0.
  const int64_t level =
      std::clamp<int64_t>((*data)["avgLevel"].IsInteger() ? (*data)["avgLevel"].As<int64_t>() : 0, 0, MaxLevel);
  const int64_t id = _clans.Found(settings, now.UnixMilliseconds(), {.Player = sender, .Level = level});
  return {.Body = std::to_string(id), .ContentType = "text/plain"};
}

ServerReply NeighborhoodServer::Update(const ServerCall& request) {
  const int64_t id = ClanId(request);
  const std::optional<Clan> clan = _clans.Find(id);
  if (!clan || clan->IsRemoved) return ServerReply::Refusal("no neighborhood");
  const auto listed = ListedAs(id, request.Required("id"));
  const auto member = listed ? _clans.Member(id, *listed) : std::nullopt;
  // Elders may change the settings as well as the admin.
  if (!member || member->Rank == ClanRank::Member) return ServerReply::Refusal("no rights");
  ClanSettings settings = Settings(request);
  // A clan keeps the name it was founded with. The name sent along must still pass the checks in
  // Settings.
  settings.Name = clan->Settings.Name;
  _clans.Change(id, settings);
  return ServerReply::Ok();
}

// Gives the first reason against joining, or nothing when the player may join. Both Join and
// AcceptJoin use it, and the order of the checks decides which text a player sees when several
// apply.
std::optional<std::string_view> NeighborhoodServer::JoinRefusal(const Clan& clan, const std::string& player,
                                                                int64_t level) const {
  if (clan.IsRemoved) return "nb-removed";
  // Comes before the ClanOf check, which would also find a member of this very clan and answer "no
  // access" instead.
  if (_clans.Member(clan.Id, player)) return "already-joined";
  if (_clans.IsBanned(clan.Id, player)) return "banned";
  if (_clans.ClanOf(player)) return "no access";  // A member of another clan leaves it first.
  if (_clans.Members(clan.Id).size() >= ClanStore::MembersLimit) return "limit";
  // The minimum itself is enough: with a MinLevel of 20, level 20 gets in and level 19 does not.
  if (level < clan.Settings.MinLevel) return "minLevel";
  return std::nullopt;
}

ServerReply NeighborhoodServer::Join(const ServerCall& request) {
  const std::string& sender = request.Required("id");
  const std::optional<Clan> clan = _clans.Find(ClanId(request));
  if (!clan) return ServerReply::Refusal("no neighborhood");
  // A call without a level counts as level 0 and is refused by a clan that asks for more than
  // that.
  const int64_t level = request.Number("level", 0, MaxLevel).value_or(0);
  if (const auto refusal = JoinRefusal(*clan, sender, level)) return ServerReply::Refusal(*refusal);
  // Asked after the other reasons, so a banned player hears "banned" even from a clan that takes
  // members by request.
  if (clan->Settings.Access != "open") return ServerReply::Refusal("no access");
  _clans.Join(clan->Id, {.Player = sender, .Level = level});
  return ServerReply::Ok();
}

// Completes a join that a clan member has accepted in the chat. The joining player sends this
// call, which is why playerId must equal the sender, and master names the member who accepted.
ServerReply NeighborhoodServer::AcceptJoin(const ServerCall& request) {
  const std::string& sender = request.Required("id");
  const std::string player = request.RequiredText("playerId", 200);
  const std::string master = request.RequiredText("master", 200);
  const int64_t id = ClanId(request);
  const std::optional<Clan> clan = _clans.Find(id);
  if (!clan) return ServerReply::Refusal("no neighborhood");
  if (player != sender) return ServerReply::Refusal("no-assess");
  // The accepter's rank is looked up now, not at the time of accepting, so one who has since left
  // or been demoted no longer counts. JoinRequests may be unset, and then nobody counts as
  // accepted.
  const auto accepter = _clans.Member(id, master);
  const bool accepted =
      accepter && accepter->Rank != ClanRank::Member && JoinRequests && JoinRequests->WasAccepted(id, player, master);
  if (!accepted) return ServerReply::Refusal("no-assess");
  // Taken from the player's stored state and not from the request's own level.
  const int64_t level = StoredLevel(player);
  if (const auto refusal = JoinRefusal(*clan, player, level)) {
    // JoinRequests is set here, since accepted could not be true without it. The request is
    // withdrawn when the join is refused, except for a player who is in the clan already.
    if (*refusal != "already-joined") JoinRequests->Withdraw(id, player);
    return ServerReply::Refusal(*refusal);
  }
  _clans.Join(id, {.Player = player, .Level = level});
  return ServerReply::Ok();
}

ServerReply NeighborhoodServer::Quit(const ServerCall& request) {
  const int64_t id = ClanId(request);
  const auto listed = ListedAs(id, request.Required("id"));
  if (!listed) return ServerReply::Refusal("no player");
  // Leave gets the id the clan lists, which may differ from the sender's; the sender's own id
  // would then match no row.
  _clans.Leave(id, *listed);
  return ServerReply::Ok();
}

ServerReply NeighborhoodServer::Kick(const ServerCall& request) {
  const int64_t id = ClanId(request);
  const std::string target = request.RequiredText("player", 200);
  const std::optional<Clan> clan = _clans.Find(id);
  if (!clan || clan->IsRemoved) return ServerReply::Refusal("no neighborhood");
  const auto listed = ListedAs(id, request.Required("id"));
  const auto kicker = listed ? _clans.Member(id, *listed) : std::nullopt;
  const auto member = _clans.Member(id, target);
  if (!member) return ServerReply::Refusal("no player");
  // Ranks compare in the order Member, Elder, Admin, and the kicker must stand strictly higher. An
  // elder can kick members but not other elders, nobody can kick themselves, and the admin cannot
  // be kicked at all.
  if (!kicker || kicker->Rank <= member->Rank) return ServerReply::Refusal("no rights");
  _clans.Kick(id, target, kicker->Player);
  return ServerReply::Ok();
}

ServerReply NeighborhoodServer::SetRole(const ServerCall& request) {
  const int64_t id = ClanId(request);
  const std::string target = request.RequiredText("user", 200);
  const std::optional<ClanRank> rank = ClanRankOf(request.Optional("role"));
  // A missing role reads as an empty text and ends here too.
  if (!rank) return ServerReply::Refusal("unknown role");
  const std::optional<Clan> clan = _clans.Find(id);
  if (!clan || clan->IsRemoved) return ServerReply::Refusal("no neighborhood");
  const auto listed = ListedAs(id, request.Required("id"));
  const auto setter = listed ? _clans.Member(id, *listed) : std::nullopt;
  const auto member = _clans.Member(id, target);
  if (!member) return ServerReply::Refusal("no player");
  if (!setter || setter->Rank <= member->Rank) return ServerReply::Refusal("no rights");
  // An elder can raise a member to elder and nothing else; making someone admin or plain member
  // takes the admin. When the admin names a new admin, SetRank turns the old one into an elder, so
  // the call hands over the lead.
  if (*rank != ClanRank::Elder && setter->Rank != ClanRank::Admin) return ServerReply::Refusal("no rights");
  _clans.SetRank(id, target, *rank);
  return ServerReply::Ok();
}

ServerReply NeighborhoodServer::Search(const ServerCall& request) {
  const int64_t limit = request.Number("limit", 1, 100).value_or(30);
  // Compared with each clan's MinLevel, so it leaves out clans that ask for more than this level.
  // Without the parameter the bound is MaxLevel, far above the 999 that Settings allows.
  const int64_t maxLevel = request.Number("maxLevel", 0, MaxLevel).value_or(MaxLevel);
  const std::vector<int64_t> excluded = Excludes(request);
  const bool isSmart = request.Optional("useSmartSearch") == "true";
  const std::string& language = request.Optional("language");

  std::vector<Clan> found;
  for (const int64_t id : _clans.LiveClans()) {
    if (std::ranges::find(excluded, id) != excluded.end()) continue;
    if (auto clan = _clans.Find(id); clan && clan->Settings.MinLevel <= maxLevel) found.push_back(std::move(*clan));
  }
  // The sender's language first; a smart search also puts, of each, the clans with room before the full ones.
  const auto order = [&](const Clan& clan) {
    // Gives a bucket from 0 to 3. In a smart search a clan in the sender's language is 0 with room
    // and 1 when full, and one in another language is 2 or 3. Without it just 0 and 2 occur, and
    // the members are not queried.
    return (clan.Settings.Language == language ? 0 : 2) +
           (isSmart && _clans.Members(clan.Id).size() >= ClanStore::MembersLimit ? 1 : 0);
  };
  std::vector<Clan> buckets[4];
  // Clans enter their bucket in id order and keep it, so older ids come first among equals.
  for (Clan& clan : found) buckets[order(clan)].push_back(std::move(clan));
  found.clear();
  for (auto& bucket : buckets) std::ranges::move(bucket, std::back_inserter(found));
  // Cut after the sorting, so a clan in the sender's language is not lost for having a high id.
  if (found.size() > static_cast<size_t>(limit)) found.resize(static_cast<size_t>(limit));
  return Found(found);
}

ServerReply NeighborhoodServer::SearchName(const ServerCall& request) {
  const int64_t limit = request.Number("limit", 1, 100).value_or(30);
  const std::string text = ToLower(request.Text("name", 30));
  const std::vector<int64_t> excluded = Excludes(request);
  std::vector<Clan> found;
  for (const int64_t id : _clans.LiveClans()) {
    if (std::ranges::find(excluded, id) != excluded.end()) continue;
    auto clan = _clans.Find(id);
    if (!clan) continue;
    // The text is matched without the "#", so "11" finds the clan tagged "#11". Tags are written
    // in capitals, hence the lower case on both sides.
    const bool isTag = !text.empty() && ToLower(ClanStore::Tag(id)) == "#" + text;
    // An empty text is contained in every name, so a search without a name lists the clans from
    // the lowest id up to the limit.
    if (isTag || ToLower(clan->Settings.Name).contains(text)) found.push_back(std::move(*clan));
    // Results stay in id order, so the loop can stop early. The limit is at least 1 and one clan
    // is added at a time, so the size cannot jump past it.
    if (found.size() == static_cast<size_t>(limit)) break;
  }
  return Found(found);
}

ServerReply NeighborhoodServer::SetRealSpentSum(const ServerCall& request) {
  const int64_t id = ClanId(request);
  const int64_t sum = request.RequiredNumber("realSpentSum", INT64_MIN, INT64_MAX);
  if (!ListedAs(id, request.Required("id"))) return ServerReply::Refusal("no player");
  // A negative sum is stored as 0, while 700 stays 700.
  _clans.SetRealSpentSum(id, std::max<int64_t>(sum, 0));
  return ServerReply::Ok();
}

// Returns the id in the clan's own row, which is the sender's or that of the farm linked to it.
// Store calls for this member must use the returned id.
std::optional<std::string> NeighborhoodServer::ListedAs(int64_t clan, const std::string& sender) const {
  const auto member = ListedMember(_clans, _states, clan, sender);
  return member ? std::optional(member->Player) : std::nullopt;
}

// A player without a stored state, or whose level is not a number, counts as level 0. AcceptJoin
// then gets "minLevel" from JoinRefusal if the clan asks for more.
int64_t NeighborhoodServer::StoredLevel(const std::string& player) const {
  const auto record = _states.Find(StateTable, player);
  if (!record) return 0;
  const Json& level = record->Document["consumables"]["level"];
  return level.IsNumber() ? std::clamp<int64_t>(level.As<int64_t>(), 0, MaxLevel) : 0;
}

ServerReply NeighborhoodServer::Found(const std::vector<Clan>& clans) const {
  Json records = Json::Array();
  // Record queries the members of each clan, so both searches cut their list to the limit, 100 at
  // most, before they come here.
  for (const Clan& clan : clans) records.Add(_clans.Record(clan));
  return {.Body = records.ToText()};
}

}  // namespace Tidewell
