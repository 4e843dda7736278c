/*
 * Keeps one table row per Apple id, holding the player it is bound to, and answers two calls over
 * it: adapters/state reads the row and adapters/set-state writes it. Both calls pass the same
 * checks on the table name and the id before the database is touched, so an id that can be stored
 * can also be looked up.
 */
#include "server/services/apple_map_server.h"

#include "base/json/json.h"
#include "base/text/text.h"
#include "server/storage/database.h"

namespace Tidewell {
namespace {

constexpr size_t MaxIdLength = 200;

// The length is in bytes. Text that does not come back unchanged from decoding and encoding is
// refused as well.
const std::string& IdIn(const ServerCall& request, const std::string& field) {
  const std::string& id = request.Optional(field);
  if (id.empty() || id.size() > MaxIdLength || EncodeUtf8(DecodeUtf8(id)) != id) Malformed(field + " is no id");
  return id;
}

void CheckMap(const ServerCall& request) {
  if (request.Optional("table") != "map") Malformed("table must be \"map\"");
}

}  // namespace

AppleMapServer::AppleMapServer(Database& database) : _database(database) {
  _database.Run("CREATE TABLE IF NOT EXISTS apple_map (apple_id TEXT PRIMARY KEY, player TEXT)");
}

ServerReply AppleMapServer::Handle(std::string_view call, const ServerCall& request) {
  if (request.Body().size() > 64 << 10) Malformed("The request is too large.");
  if (call == "adapters/state") {
    CheckMap(request);
    const auto rows = _database.Run("SELECT player FROM apple_map WHERE apple_id = ?", {IdIn(request, "id")});
    Json state = Json::Object();
    // An id with no row answers an empty state object, not an error.
    if (!rows.empty()) state.Set("playerID", rows[0][0]);
    return {.Body = Json::Object({{"state", std::move(state)}}).ToText()};
  }
  if (call == "adapters/set-state") {
    CheckMap(request);
    const std::string& appleId = IdIn(request, "stateID");
    const auto state = Json::TryParse(request.Optional("state"));
    const Json* const player = state && state->IsObject() ? state->Find("playerID") : nullptr;
    if (!player || !player->IsString() || player->String().empty() || player->String().size() > MaxIdLength ||
        EncodeUtf8(DecodeUtf8(player->String())) != player->String())
      Malformed("state must be an object with a playerID");
    // Binding an Apple id again replaces its player. Only apple_id is the key, so several ids may
    // name one player.
    _database.Run("INSERT OR REPLACE INTO apple_map (apple_id, player) VALUES (?, ?)", {appleId, player->String()});
    return {.Body = "", .ContentType = "text/plain"};
  }
  throw RequestRefused(404, "there is no such call");
}

}  // namespace Tidewell
