#include "server/state/state_server.h"

#include <iostream>
#include <optional>

#include "base/bytes/digest.h"
#include "base/text/format.h"
#include "base/text/text.h"
#include "server/http/signatures.h"
#include "server/state/bot_farms.h"
#include "server/state/state_batch.h"

namespace Tidewell {
namespace {

constexpr std::string_view UncountedRequest = "ignore";

const std::string& PlayerIn(const ServerCall& call, const std::string& field) {
  const std::string& player = call.Required(field);
  if (player.size() > 200 || EncodeUtf8(DecodeUtf8(player)) != player) throw FormatError(field + " is no player id");
  return player;
}

int64_t ReadRequestId(const std::string& text) {
  const auto id = ParseInteger(text);
  if (!id || *id < 0 || *id >= UINT32_MAX) throw FormatError("reqId is no request id");
  return *id;
}

// Whether a player may use the testers' tools is the server's to say: whatever a client writes, the key keeps the
// value that the record had before the write.
constexpr std::string_view ServerOwnedKey = "cheatEnabled";

std::optional<Json> ServerOwnedValue(const Json& document) {
  const Json* const value = document.IsObject() ? document.Find(ServerOwnedKey) : nullptr;
  return value ? std::optional(*value) : std::nullopt;
}

void KeepServerOwnedKey(const std::optional<Json>& kept, Json& after) {
  if (!after.IsObject() || ServerOwnedValue(after) == kept) return;
  if (kept)
    after.Set(std::string(ServerOwnedKey), *kept);
  else
    after.Remove(std::string(ServerOwnedKey));
  std::clog << "[state] a client write to \"" << ServerOwnedKey << "\" was undone; the server keeps its own value\n";
}

}  // namespace

ServerReply StateServer::Read(const ServerCall& call, DateTime now) {
  CheckShortSignature(call, now);
  const std::string& table = call.Required("table");
  const std::string& player = PlayerIn(call, "id");
  if (const std::string& other = call.Optional("userIdToGetState"); !other.empty() && other != player) {
    if (BotFarms::IsBot(other) && _store.Find(table, other))
      _store.Update(table, other, {}, [&](StateStore::Record& record) { return BotFarms::Tend(record.Document, now); });
    const auto record = _store.Find(table, other);
    return {.Body =
                (record ? Json::Object({{"state", record->Document}}) : Json::Object({{"status", "empty"}})).ToText()};
  }

  ServerReply reply;
  _store.Update(table, player, NewRecord(player), [&](StateStore::Record& record) {
    if (const auto setting = CheatEnabled.find(player); setting != CheatEnabled.end() && record.Document.IsObject())
      record.Document.Set(std::string(ServerOwnedKey), setting->second);
    if (BeforeOwnRead) BeforeOwnRead(player, record.Document);
    record.SessionId = Md5Hex(Format("{}/{}/{}", player, record.SessionId, now.Ticks()));
    reply.Body = Json::Object({{"state", record.Document},
                               {"requestID", record.NextRequestId},
                               {"sessionId", record.SessionId},
                               {"serverVersion", "1"}})
                     .ToText();
    return true;
  });
  return reply;
}

ServerReply StateServer::WriteBatch(const ServerCall& call) {
  CheckFullSignature(call);
  const std::string& table = call.Required("table");
  const std::string& player = PlayerIn(call, "id");
  const std::string& requestId = call.Required("reqId");
  const ServerReply acknowledged{.Body = requestId, .ContentType = "text/plain"};

  _store.Update(table, player, NewRecord(player), [&](StateStore::Record& record) {
    if (requestId != UncountedRequest) {
      if (record.SessionId.empty() || call.Optional("sessionId") != record.SessionId)
        throw RequestRefused(200, "wrongSessionId");
      const int64_t id = ReadRequestId(requestId);
      if (id < record.NextRequestId) return false;
      record.NextRequestId = id + 1;
    }
    try {
      const std::optional<Json> kept = ServerOwnedValue(record.Document);
      ApplyStateBatch(record.Document, call.Required("cmd"));
      KeepServerOwnedKey(kept, record.Document);
    } catch (const FormatError& error) {
      throw RequestRefused(200, Format("not updated: {}", error.what()));
    }
    return true;
  });
  return acknowledged;
}

ServerReply StateServer::WriteTable(const ServerCall& call, DateTime now) {
  CheckShortSignature(call, now);
  const std::string& table = call.Required("table");
  const std::string& player = PlayerIn(call, "stateID");

  Json document = Json::Parse(call.Required("state"));
  CheckStorable(document);
  _store.Update(table, player, NewRecord(player), [&](StateStore::Record& record) {
    KeepServerOwnedKey(ServerOwnedValue(record.Document), document);
    record.Document = std::move(document);
    return true;
  });
  return {.Body = R"({"status":"ok"})"};
}

StateStore::Record StateServer::NewRecord(const std::string& player) {
  return {.Document = Json::Object({{"_id", player}})};
}

}  // namespace Tidewell
