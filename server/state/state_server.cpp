#include "server/state/state_server.h"

#include "base/bytes/digest.h"
#include "base/text/format.h"
#include "base/text/text.h"
#include "server/http/signatures.h"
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

}  // namespace

ServerReply StateServer::Read(const ServerCall& call, DateTime now) {
  CheckShortSignature(call, now);
  const std::string& table = call.Required("table");
  const std::string& player = PlayerIn(call, "id");
  if (const std::string& other = call.Optional("userIdToGetState"); !other.empty() && other != player) {
    const auto record = _store.Find(table, other);
    return {.Body =
                (record ? Json::Object({{"state", record->Document}}) : Json::Object({{"status", "empty"}})).ToText()};
  }

  StateStore::Record record = FindOrNew(table, player);
  record.SessionId = Md5Hex(Format("{}/{}/{}", player, record.SessionId, now.Ticks()));
  _store.Save(table, player, record);
  return {.Body = Json::Object({{"state", record.Document},
                                {"requestID", record.NextRequestId},
                                {"sessionId", record.SessionId},
                                {"serverVersion", "1"}})
                      .ToText()};
}

ServerReply StateServer::WriteBatch(const ServerCall& call) {
  CheckFullSignature(call);
  const std::string& table = call.Required("table");
  const std::string& player = PlayerIn(call, "id");
  const std::string& requestId = call.Required("reqId");
  const ServerReply acknowledged{.Body = requestId, .ContentType = "text/plain"};

  StateStore::Record record = FindOrNew(table, player);
  if (requestId != UncountedRequest) {
    if (record.SessionId.empty() || call.Optional("sessionId") != record.SessionId)
      throw RequestRefused(200, "wrongSessionId");
    const int64_t id = ReadRequestId(requestId);
    if (id < record.NextRequestId) return acknowledged;
    record.NextRequestId = id + 1;
  }
  try {
    ApplyStateBatch(record.Document, call.Required("cmd"));
  } catch (const FormatError& error) {
    throw RequestRefused(200, Format("not updated: {}", error.what()));
  }
  _store.Save(table, player, record);
  return acknowledged;
}

ServerReply StateServer::WriteTable(const ServerCall& call, DateTime now) {
  CheckShortSignature(call, now);
  const std::string& table = call.Required("table");
  const std::string& player = PlayerIn(call, "stateID");

  StateStore::Record record = FindOrNew(table, player);
  record.Document = Json::Parse(call.Required("state"));
  CheckStorable(record.Document);
  _store.Save(table, player, record);
  return {.Body = R"({"status":"ok"})"};
}

StateStore::Record StateServer::FindOrNew(const std::string& table, const std::string& player) const {
  auto record = _store.Find(table, player);
  return record ? std::move(*record) : StateStore::Record{.Document = Json::Object({{"_id", player}})};
}

}  // namespace Tidewell
