/*
 * Picks the news entries that a player may see now and writes them as XML, and keeps track of who
 * has had the welcome-back gift. Both replies read the same fields from the request and filter the
 * list in the same way, so the exclamation mark can't announce an entry that the feed would leave
 * out. The list lives in memory and is checked before it is taken. The gift marks live in a
 * database table, which the constructor creates before any other method queries it.
 */
#include "server/services/news_server.h"

#include <algorithm>
#include <limits>

#include "base/text/format.h"
#include "base/text/text.h"
#include "base/xml/xml.h"
#include "server/storage/database.h"

namespace Tidewell {
namespace {

#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wc23-extensions"
// The embedded bytes bring no terminator of their own; the 0 after them lets the array be read as
// a C string.
constexpr char BUILT_IN_LIST[] = {
#embed "news_list.json"
    , 0};
#pragma clang diagnostic pop

// The limit is 200 bytes, not characters. Decoding and encoding again gives back the same bytes
// only for well-formed UTF-8, so a difference means a malformed id.
const std::string& PlayerIn(const ServerCall& call) {
  const std::string& player = call.Required("id");
  if (player.size() > 200 || EncodeUtf8(DecodeUtf8(player)) != player) throw FormatError("id is no player id");
  return player;
}

// A missing field is an empty list, but one bad item refuses the whole field.
std::vector<std::string> TextsIn(const ServerCall& call, const std::string& field) {
  std::vector<std::string> texts;
  if (!call.Has(field)) return texts;
  const auto list = Json::TryParse(call.Optional(field));
  if (!list || !list->IsArray()) throw FormatError(field + " is no list of texts");
  for (const Json& text : list->Items()) {
    if (!text.IsString()) throw FormatError(field + " is no list of texts");
    texts.push_back(text.String());
  }
  return texts;
}

struct Asker {
  std::vector<std::string> Started;
  std::vector<std::string> Completed;
  // The time comes from the request, not from the server's clock, and is 0 when it is left out.
  int64_t Seconds = 0;
  int64_t RegistrationDate = 0;
};

// The id is read for its check alone; the filter doesn't depend on it.
Asker Read(const ServerCall& call) {
  PlayerIn(call);
  return {.Started = TextsIn(call, "startedNews"),
          .Completed = TextsIn(call, "completedNews"),
          .Seconds = call.Number("seconds", INT64_MIN, INT64_MAX).value_or(0),
          .RegistrationDate = call.Number("regDate", INT64_MIN, INT64_MAX).value_or(0)};
}

bool Contains(const std::vector<std::string>& list, const std::string& text) {
  return std::ranges::find(list, text) != list.end();
}

// The leading space lets the caller join attributes without separators.
std::string Attribute(const char* name, const std::string& value) {
  return Format(R"( {}="{}")", name, EscapeXml(value));
}

// A key of the wrong type still gives its element, with "false" or an empty text; only a
// "rewardPack" that is no object is dropped.
std::string Children(const Json& entry) {
  std::string children;
  if (const Json* flag = entry.Find("updateAvailable"))
    children += Format("<updateAvailable>{}</updateAvailable>", flag->IsBool() && flag->As<bool>() ? "true" : "false");
  if (const Json* location = entry.Find("locationUID"))
    children += Format("<locationUID>{}</locationUID>", EscapeXml(location->IsString() ? location->String() : ""));
  if (const Json* map = entry.Find("localConsumablesMapUID"))
    children +=
        Format("<localConsumablesMapUID>{}</localConsumablesMapUID>", EscapeXml(map->IsString() ? map->String() : ""));
  if (const Json* pack = entry.Find("rewardPack"); pack && pack->IsObject()) {
    children += "<rewardPack>";
    // A text count is taken as it is, since its JSON text would bring quotation marks along.
    for (const auto& [uid, count] : pack->Members())
      children += Format("<entry><string>{}</string><integer>{}</integer></entry>", EscapeXml(uid),
                         EscapeXml(count.IsString() ? count.String() : count.ToText()));
    children += "</rewardPack>";
  }
  return children;
}

struct Window {
  int64_t From = 0;
  int64_t Till = 0;
};

// With "from" 100, "till" 300 and a registration at 5000, the window is 5100 to 5300; an
// "absolute" entry keeps 100 to 300. An entry with neither bound has an empty window and is never
// shown.
Window WindowOf(const Json& entry, int64_t registrationDate) {
  const int64_t offset = entry.Get("absolute", false) ? 0 : registrationDate;
  return {.From = offset + entry.Get<int64_t>("from", 0), .Till = offset + entry.Get<int64_t>("till", 0)};
}

// The entries whose window holds now, less those the player has completed.
std::vector<const Json*> Shown(const Json& list, const Asker& asker) {
  // These point into `list`, so they hold only until the list is replaced.
  std::vector<const Json*> shown;
  for (const Json& entry : list["entries"].Items()) {
    const Window window = WindowOf(entry, asker.RegistrationDate);
    // The start belongs to the window and the end doesn't: a window of 100 to 300 holds 100 and
    // 299, but not 300.
    if (asker.Seconds < window.From || asker.Seconds >= window.Till) continue;
    if (Contains(asker.Completed, entry.Get<std::string>("id", ""))) continue;
    shown.push_back(&entry);
  }
  return shown;
}

std::string ItemOf(const Json& entry, int64_t registrationDate) {
  const Window window = WindowOf(entry, registrationDate);
  return Format("<item{}{}{}{}{}{}{}>{}</item>", Attribute("id", entry.Get<std::string>("id", "")),
                Attribute("type", "news"), Attribute("subtype", entry.Get<std::string>("subtype", "")),
                Attribute("from", std::to_string(window.From)), Attribute("till", std::to_string(window.Till)),
                Attribute("duration", std::to_string(window.Till - window.From)),
                Attribute("priority", std::to_string(entry.Get<int64_t>("priority", 0))), Children(entry));
}

// Only "id" and "subtype" are required here; the other fields fall back to defaults when an entry
// is read.
Json ParseList(std::string_view text) {
  const auto list = Json::TryParse(text, Json::Syntax::WithComments);
  if (!list || !list->IsObject() || !(*list)["entries"].IsArray())
    throw FormatError("a news list is an object with a list of \"entries\"");
  for (const Json& entry : (*list)["entries"].Items())
    if (!entry.IsObject() || !entry["id"].IsString() || !entry["subtype"].IsString())
      throw FormatError("each news entry has an \"id\" and a \"subtype\"");
  return *list;
}

}  // namespace

NewsServer::NewsServer(Database& database) : _list(ParseList(BUILT_IN_LIST)), _database(database) {
  _database.Run("CREATE TABLE IF NOT EXISTS news_welcome_back (player TEXT PRIMARY KEY)");
}

std::string NewsServer::BuiltInList() { return BUILT_IN_LIST; }

void NewsServer::SetList(std::string list) { _list = ParseList(list); }

// One shown entry that the player hasn't started is enough for the mark. Started entries stay in
// the feed; completed ones leave both replies.
ServerReply NewsServer::InitialInfo(const ServerCall& call) const {
  const Asker asker = Read(call);
  bool fresh = false;
  for (const Json* entry : Shown(_list, asker))
    fresh = fresh || !Contains(asker.Started, entry->Get<std::string>("id", ""));
  return {.Body = Format("<data><showExclamation>{}</showExclamation></data>", fresh ? "true" : "false"),
          .ContentType = "text/xml"};
}

ServerReply NewsServer::Feed(const ServerCall& call) const {
  const Asker asker = Read(call);
  const auto shown = Shown(_list, asker);
  std::string body = "<data>";
  for (const Json* entry : shown) body += ItemOf(*entry, asker.RegistrationDate);
  body += Format(R"(<info count="{}"/></data>)", shown.size());
  return {.Body = std::move(body), .ContentType = "text/xml"};
}

bool NewsServer::IsWelcomeBackGiven(const std::string& player) const {
  return !_database.Run("SELECT player FROM news_welcome_back WHERE player = ?", {player}).empty();
}

// The database is asked last, and only for an object whose "migrationCompleted" is true.
bool NewsServer::IsWelcomeBackDue(const std::string& player, const Json& document) const {
  return document.IsObject() && document.Get("migrationCompleted", false) && !IsWelcomeBackGiven(player);
}

// Adds nothing when the former player already has the mark. The new player is marked all the same
// by GiveWelcomeBack, so the question is settled for that name too.
void NewsServer::AddWelcomeBack(Json& document) const {
  // A farm moved to an account keeps the name of the player it came from: it had its gift there.
  const Json* from = document.Find("redirectedFrom");
  if (!from || !from->IsString() || !IsWelcomeBackGiven(from->String()))
    AppendCharger(document, Json::Parse(WelcomeBackGift));
}

// A second mark for the same player is ignored, not an error.
void NewsServer::MarkWelcomeBackGiven(const std::string& player) {
  _database.Run("INSERT OR IGNORE INTO news_welcome_back (player) VALUES (?)", {player});
}

// The mark comes after the gift: if adding it throws, no mark is written and the gift stays due.
void NewsServer::GiveWelcomeBack(const std::string& player, Json& document) {
  if (!IsWelcomeBackDue(player, document)) return;
  AddWelcomeBack(document);
  MarkWelcomeBackGiven(player);
}

// Both checks run before any change, so a refused grant leaves the document as it was. A
// "cRewards" that is missing or no array is replaced by a new list; an existing list keeps its
// grants and gets this one at its end.
void NewsServer::AppendCharger(Json& document, Json entry) {
  if (!document.IsObject()) throw FormatError("the player has no state");
  if (!entry.IsObject() || entry.Members().empty()) throw FormatError("a grant is an object that names what it gives");
  Json* rewards = document.Find("cRewards");
  if (!rewards || !rewards->IsArray()) rewards = &document.Set("cRewards", Json::Array());
  rewards->Add(std::move(entry));
}

}  // namespace Tidewell
