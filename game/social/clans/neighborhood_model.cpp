/*
 * Turns the clan server's JSON record into a model and back, and answers questions about its
 * members' roles, its tag and its past regattas. The three Create overloads go through FromJson
 * and then adjust the fields that their case changes. Each returns the model together with the
 * very member list that the model holds, so both see one vector. Regatta tables are searched by
 * keys from KeyOf, and the league table decides which regatta is the last.
 */
#include "game/social/clans/neighborhood_model.h"

#include <algorithm>

#include "base/text/text.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/time/time_utility.h"
#include "game/network/players/player_commands.h"
#include "game/profile/state/player_id.h"
#include "game/social/people/i_people_service.h"

namespace Tidewell {
namespace {

// A character's position is its value: '0' is 0, 'A' is 10 and 'Z' is 35. GetTag and GetIdByTag
// share this table, so a changed order would make known tags point to other clans.
constexpr std::string_view TagDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

Ref<std::vector<std::string>> NewList(std::vector<std::string> ids = {}) {
  return Ref(std::make_shared<std::vector<std::string>>(std::move(ids)));
}

// A table's member names are decimal numbers; a name that is none is skipped.
RegattaTable ReadTable(const Json& json) {
  RegattaTable table;
  if (!json.IsObject()) return table;
  for (const auto& [key, value] : json.Members()) {
    const auto number = ParseInteger(key);
    // Negative numbers are skipped because the cast to an unsigned key would wrap them to huge
    // values, and GetLastRegattaTime would take such a key for the latest start.
    if (!number || *number < 0 || !value.IsNumber()) continue;
    table.emplace_back(static_cast<uint64_t>(*number), value.As<int32_t>());
  }
  return table;
}

// Keys go out as decimal strings, the form that ReadTable parses back.
Json WriteTable(const RegattaTable& table) {
  Json json = Json::Object();
  for (const auto& [key, value] : table) json.Set(std::to_string(key), value);
  return json;
}

// The pointer leads into the table itself, so it holds only until the table is changed.
const int32_t* FindEntry(const RegattaTable& table, uint64_t key) {
  const auto found = std::ranges::find(table, key, &RegattaTable::value_type::first);
  return found == table.end() ? nullptr : &found->second;
}

// Second 1,700,000,000 becomes key 1,700,000,000,000, so the keys made here are whole thousands.
uint64_t KeyOf(DateTime time) { return static_cast<uint64_t>(ToServerTime(time)) * 1000u; }

// The records of the members, in the order of the ids; those that the server does not know are left out.
Task<std::vector<Ref<IPlayer>>> LoadMembers(std::vector<std::string> ids, Channel channel) {
  // An empty result can also mean that there is no people service, so a caller that replaces ids
  // with records has to check for the service itself.
  if (!Session::Service::TryGet<IPeopleService>()) co_return std::vector<Ref<IPlayer>>();
  co_return co_await GetPlayersCommand(std::move(ids), channel).Execute();
}

}  // namespace

Json ClanCreationData::ToJson() const {
  // The keys match those that NeighborhoodModel::FromJson reads, which lets Create read the sent
  // data as a clan record. Rename them in both places or in neither.
  return Json::Object({{"name", Name},
                       {"description", Description},
                       {"logo", Logo},
                       {"language", Language},
                       {"access", AccessType},
                       {"minLevel", MinLevel},
                       {"avgLevel", AvgLevel},
                       {"levelMedian", LevelMedian},
                       {"showStat", ShowStat},
                       {"realSpentSum", RealSpentSum},
                       {"playersRatingSum", PlayersRatingSum}});
}

ClanCreationData ClanCreationData::FromJson(const Json& json) {
  // Designated initialisers must follow the order in which the struct declares its fields.
  return {.Name = json.Get<std::string>("name"),
          .Description = json.Get<std::string>("description"),
          .Logo = json.Get<uint32_t>("logo"),
          .Language = json.Get<std::string>("language"),
          .AccessType = json.Get<std::string>("access"),
          .MinLevel = json.Get<uint32_t>("minLevel"),
          .AvgLevel = json.Get<uint32_t>("avgLevel"),
          .LevelMedian = json.Get<uint32_t>("levelMedian"),
          .ShowStat = json.Get<uint32_t>("showStat"),
          .RealSpentSum = json.Get<uint32_t>("realSpentSum"),
          .PlayersRatingSum = json.Get<uint32_t>("playersRatingSum")};
}

Ref<NeighborhoodModel> NeighborhoodModel::FromJson(const Json& json) {
  if (!json.IsObject()) throw FormatError("A clan record is no object");
  auto model = New<NeighborhoodModel>();
  model->_id = json.Get<int64_t>("_id");
  // Name and description stay optional, so that an absent one differs from an empty one; ToJson
  // writes the absent one as null.
  model->_name = json.Get<std::optional<std::string>>("name");
  model->_description = json.Get<std::optional<std::string>>("description");
  model->_logo = json.Get<uint32_t>("logo");
  model->_minLevel = json.Get<uint32_t>("minLevel");
  model->_access = json.Get<std::string>("access");
  model->_language = json.Get<std::string>("language");
  model->_regattaStatistics = json.Get<uint32_t>("showStat");
  model->_averageLevel = json.Get<uint32_t>("avgLevel");
  model->_levelMedian = json.Get<uint32_t>("levelMedian");
  model->_adminId = json.Get<std::string>("admin");
  model->_realSpentSum = json.Get<uint32_t>("realSpentSum");
  model->_playersRatingSum = json.Get<uint32_t>("playersRatingSum");
  model->_players = NewList(json.Get<std::vector<std::string>>("players"));
  model->_elders = json.Get<std::optional<std::vector<std::string>>>("elder");
  model->_regattaNextLeague = ReadTable(json["regattaNextLeague"]);
  model->_buoysReached = ReadTable(json["buoysReached"]);
  model->_regattaPlaces = ReadTable(json["regattaPlaces"]);
  return model;
}

Json NeighborhoodModel::ToJson() const {
  // The accessors replace a missing list with an empty one, so absent elders are written as an
  // empty array. Read back, they still mean that nobody is an elder.
  Json players = Json::Array();
  for (const std::string& id : Players()) players.Add(id);
  Json elders = Json::Array();
  for (const std::string& id : Elders()) elders.Add(id);
  return Json::Object({{"_id", _id},
                       {"name", _name ? Json(*_name) : Json()},
                       {"description", _description ? Json(*_description) : Json()},
                       {"logo", _logo},
                       {"minLevel", _minLevel},
                       {"access", _access},
                       {"language", _language},
                       {"showStat", _regattaStatistics},
                       {"avgLevel", _averageLevel},
                       {"levelMedian", _levelMedian},
                       {"admin", _adminId},
                       {"realSpentSum", _realSpentSum},
                       {"playersRatingSum", _playersRatingSum},
                       {"players", std::move(players)},
                       {"elder", std::move(elders)},
                       {"regattaNextLeague", WriteTable(_regattaNextLeague)},
                       {"buoysReached", WriteTable(_buoysReached)},
                       {"regattaPlaces", WriteTable(_regattaPlaces)}});
}

const std::vector<std::string>& NeighborhoodModel::Players() const {
  // The function returns a reference, so the empty fallback must outlive the call.
  static const std::vector<std::string> none;
  return _players ? *_players : none;
}

const std::vector<std::string>& NeighborhoodModel::Elders() const {
  static const std::vector<std::string> none;
  return _elders ? *_elders : none;
}

Task<NeighborhoodModel::Created> NeighborhoodModel::Create(std::string recordText, Channel members) {
  Ref<NeighborhoodModel> model = FromJson(Json::Parse(recordText));
  std::vector<Ref<IPlayer>> records = co_await LoadMembers(model->Players(), members);
  // Without the people service the ids stand as the server sent them.
  if (Session::Service::TryGet<IPeopleService>()) {
    // The list is rebuilt from the records that came back: of ids a, b and c with b unknown to the
    // server, a and c remain.
    std::vector<std::string> ids;
    for (const Ref<IPlayer>& member : records) ids.push_back(member->Id());
    model->_players = NewList(std::move(ids));
  }
  co_return Created{model, model->_players, std::move(records)};
}

NeighborhoodModel::Created NeighborhoodModel::Create(const std::string& sentData, int64_t id,
                                                     const std::string& playerId) {
  Ref<NeighborhoodModel> model = FromJson(Json::Parse(sentData));
  // The sent data holds neither an id, a leader nor members, so these are filled in after parsing.
  model->_adminId = playerId;
  model->_id = id;
  model->_players = NewList({playerId});
  return {model, model->_players, {}};
}

NeighborhoodModel::Created NeighborhoodModel::Create(Ref<NeighborhoodModel> current, const ClanCreationData& data) {
  // Copying through JSON gives the new model its own member list, so later changes to it do not
  // reach the current one. Only the six fields below come from the edit; levels, statistics and
  // sums stay as the current record has them.
  Ref<NeighborhoodModel> copy = FromJson(current->ToJson());
  copy->_name = data.Name;
  copy->_description = data.Description;
  copy->_logo = data.Logo;
  copy->_language = data.Language;
  copy->_access = data.AccessType;
  copy->_minLevel = data.MinLevel;
  return {copy, copy->_players, {}};
}

std::string NeighborhoodModel::GetTag() const {
  // The tag is the id's distance from the start number in base 36. An id 1000 above it gives
  // "#RS", since 1000 = 27 * 36 + 28; an id below it gets a minus sign.
  const int64_t difference = _id - TAG_START_NUMBER;
  // Negating after the cast to unsigned stays defined even for the lowest int64_t, which has no
  // positive counterpart.
  uint64_t rest = difference < 0 ? 0 - static_cast<uint64_t>(difference) : static_cast<uint64_t>(difference);
  std::string digits;
  // The body runs at least once, so a distance of 0 gives "#0" instead of a bare "#". Remainders
  // come lowest digit first, hence the insertion at the front.
  do {
    digits.insert(digits.begin(), TagDigits[rest % 36]);
    rest /= 36;
  } while (rest > 0);
  return (difference < 0 ? "#-" : "#") + digits;
}

// The inverse of GetTag: "#RS" gives the start number plus 1000, and "#-A" the start number minus
// 10. Lower case is accepted. A failure is logged and returns 0, an id that IsValid rejects.
int64_t NeighborhoodModel::GetIdByTag(std::string_view tag) {
  if (tag.empty() || tag.front() != '#') {
    Log::Error("Given string is not a neighborhood tag.");
    return 0;
  }
  std::string rest = ToUpper(tag.substr(1));
  const bool isNegative = rest.starts_with('-');
  if (isNegative) rest.erase(0, 1);
  uint64_t number = 0;
  // Each digit shifts the number by one base-36 place. The limit is tested before the
  // multiplication, because afterwards a wrapped result would look like an ordinary number.
  for (const char digit : rest) {
    const size_t value = TagDigits.find(digit);
    // Past 64 bits the tag names no clan either.
    if (value == std::string_view::npos || number > (UINT64_MAX - value) / 36) {
      Log::Error("Neighborhood tag parse error.");
      return 0;
    }
    number = number * 36 + value;
  }
  const uint64_t start = static_cast<uint64_t>(TAG_START_NUMBER);
  // The sum is formed in unsigned arithmetic, where an oversized tag wraps instead of overflowing
  // a signed value.
  return static_cast<int64_t>(isNegative ? start - number : start + number);
}

void NeighborhoodModel::SetMemberRole(const std::string& memberId, ClanRole role) {
  // A record may come without elders; the list is created first because the steps below
  // dereference it.
  if (!_elders) _elders.emplace();
  if (role == ClanRole::Elder) {
    _elders->push_back(memberId);
    return;
  }
  std::erase(*_elders, memberId);
  if (role == ClanRole::Admin) {
    // The old leader becomes an elder, and has to be added before _adminId is overwritten. With
    // leader a and elders b and c, promoting b leaves b as leader and c and a as elders.
    _elders->push_back(_adminId);
    _adminId = memberId;
  }
}

ClanRole NeighborhoodModel::GetMemberRole(const std::string& memberId) const {
  // The leader is tested first, so an id that is also in the elder list still counts as Admin.
  if (memberId == _adminId) return ClanRole::Admin;
  return std::ranges::find(Elders(), memberId) != Elders().end() ? ClanRole::Elder : ClanRole::Member;
}

ClanRole NeighborhoodModel::GetMemberRole(const Ref<IPlayer>& player) const {
  if (!player) return ClanRole::Member;
  // An account matches by its own id or by the one it redirects from or to. Empty ids are refused,
  // or an unset leader id would match a player whose redirecting id is empty.
  const auto isIt = [&](const std::string& id) {
    return !id.empty() && (id == player->Id() || id == player->RedirectingId());
  };
  if (isIt(_adminId)) return ClanRole::Admin;
  return std::ranges::any_of(Elders(), isIt) ? ClanRole::Elder : ClanRole::Member;
}

Task<ClanRole> NeighborhoodModel::GetMemberRole(PlayerId player) const {
  if (_adminId.empty()) {
    Log::Error("[NeighborhoodModel] AdminId is null");
    co_return ClanRole::Member;
  }
  // The leader's record is loaded because the stored id alone may not match a redirected account.
  // If nothing comes back, the direct comparison still decides.
  std::vector<Ref<IPlayer>> admin = co_await LoadMembers({_adminId}, Channel::DirectMediumErrors);
  if (player.Equals(_adminId) || (!admin.empty() && player.Equals(admin.front()))) co_return ClanRole::Admin;
  const std::vector<std::string> elders = Elders();
  if (std::ranges::any_of(elders, [&](const std::string& id) { return player.Equals(id); })) co_return ClanRole::Elder;
  // Reached only when no stored id matched, which spares the second load in the plain cases.
  for (const Ref<IPlayer>& elder : co_await LoadMembers(elders, Channel::DirectMediumErrors))
    if (player.Equals(elder)) co_return ClanRole::Elder;
  co_return ClanRole::Member;
}

// One row is kept per start time: a known start gets its league replaced. A new one is appended
// whatever its time, so the table need not be in time order.
void NeighborhoodModel::AddNextRegattaLeague(DateTime startTime, int32_t league) {
  const uint64_t key = KeyOf(startTime);
  const auto found = std::ranges::find(_regattaNextLeague, key, &RegattaTable::value_type::first);
  if (found != _regattaNextLeague.end())
    found->second = league;
  else
    _regattaNextLeague.emplace_back(key, league);
}

// Unix second 0 stands for no regatta. The early return is also needed because max is undefined
// for an empty range.
DateTime NeighborhoodModel::GetLastRegattaTime() const {
  if (_regattaNextLeague.empty()) return DateTime::FromUnixSeconds(0);
  const uint64_t last = std::ranges::max(_regattaNextLeague, {}, &RegattaTable::value_type::first).first;
  return DateTime::FromUnixSeconds(static_cast<int64_t>(last / 1000));
}

// A clan without any regatta is in league 1, while 0 means that the last start was not found
// again. That happens for a key that is no whole thousand, since the division drops the remainder
// and KeyOf cannot restore it.
int32_t NeighborhoodModel::GetLastRegattaSavedLeague() const {
  const DateTime last = GetLastRegattaTime();
  if (last == DateTime::FromUnixSeconds(0)) return 1;
  const int32_t* league = FindEntry(_regattaNextLeague, KeyOf(last));
  return league ? *league : 0;
}

int32_t NeighborhoodModel::LastBouysReached() const {
  if (_buoysReached.empty()) return 0;
  // The last start comes from the league table, not from the buoys, so the result is 0 when the
  // latest regatta has no buoy row, even if earlier ones do.
  const int32_t* buoys = FindEntry(_buoysReached, KeyOf(GetLastRegattaTime()));
  return buoys ? *buoys : 0;
}

}  // namespace Tidewell
