#include "server/state/state_server.h"

#include <iostream>
#include <optional>

#include "base/async/scope_guard.h"
#include "base/bytes/digest.h"
#include "base/text/format.h"
#include "base/text/text.h"
#include "server/http/signatures.h"
#include "server/state/bot_farms.h"
#include "server/state/state_batch.h"

namespace Tidewell {
namespace {

constexpr std::string_view UncountedRequest = "ignore";

// Testers' stored copies of states, which are never read or written as anyone's state.
constexpr std::string_view SavesTable = "saves";

constexpr std::string_view DeleteBatch = "deleteState";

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
  if (table == SavesTable) {
    _testers.RequireTester(call);
    auto copy = _store.Find(table, call.Has("userIdToGetState") ? PlayerIn(call, "userIdToGetState") : player);
    return {.Body = (copy ? Json::Object({{"state", std::move(copy->Document)}}) : Json::Object({{"status", "empty"}}))
                        .ToText()};
  }
  // A read of a farm named in "userIdToGetState" is a look at it, which begins no session, also when it is the
  // caller's own id: a tester's copy of another player's farm must not take that player's session.
  if (const std::string& other = call.Optional("userIdToGetState"); !other.empty()) {
    if (BotFarms::IsBot(other) && _store.Find(table, other))
      _store.Update(table, other, {}, [&](StateStore::Record& record) { return BotFarms::Tend(record.Document, now); });
    auto record = _store.Find(table, other);
    return {.Body =
                (record ? Json::Object({{"state", std::move(record->Document)}}) : Json::Object({{"status", "empty"}}))
                    .ToText()};
  }

  const bool isDebugIdentity = call.Has(Testers::Field);
  if (isDebugIdentity) _testers.RequireTestRecord(_testers.RequireTester(call), player);
  ServerReply reply;
  // Only the new session is stored: what the read adds waits for the session's first write.
  _store.UpdateSession(table, player, NewRecord(player), [&](StateStore::Record& record) {
    std::vector<ReadAddition> additions;
    if (const auto setting = _testers.CheatEnabled.find(player);
        setting != _testers.CheatEnabled.end() && record.Document.IsObject() &&
        ServerOwnedValue(record.Document) != Json(setting->second))
      additions.push_back(
          {.Add = [enabled = setting->second](Json& document) { document.Set(std::string(ServerOwnedKey), enabled); }});
    if (OwnReadAdds)
      if (auto addition = OwnReadAdds(player, record.Document)) additions.push_back(std::move(*addition));
    record.SessionId = Md5Hex(Format("{}/{}/{}", player, record.SessionId, now.Ticks()));
    Json answer = Json::Object(
        {{"state", {}}, {"requestID", record.NextRequestId}, {"sessionId", record.SessionId}, {"serverVersion", "1"}});
    Json& state = *answer.Find("state");
    const bool isLent = !isDebugIdentity && additions.empty();
    if (isLent) {
      // A whole farm: lent to the answer while it is written, not copied.
      state = std::move(record.Document);
    } else {
      state = record.Document;
      for (const ReadAddition& addition : additions) addition.Add(state);
      // The tester keeps the tools while playing a test record, and loses them with the list.
      if (isDebugIdentity) state.Set(std::string(ServerOwnedKey), true);
    }
    const ScopeGuard giveBack([&] {
      if (isLent) record.Document = std::move(state);
    });
    const std::pair<std::string, std::string> key{table, player};
    if (additions.empty())
      _pending.erase(key);
    else
      _pending[key] = {.SessionId = record.SessionId, .Additions = std::move(additions)};
    reply.Body = answer.ToText();
  });
  return reply;
}

std::vector<StateServer::ReadAddition> StateServer::PendingOf(const std::string& table, const std::string& player,
                                                              const std::string& session) const {
  const auto pending = _pending.find({table, player});
  if (pending == _pending.end() || session.empty() || pending->second.SessionId != session) return {};
  return pending->second.Additions;
}

void StateServer::Settle(const std::string& table, const std::string& player, const std::vector<ReadAddition>& stored) {
  if (stored.empty()) return;
  _pending.erase({table, player});
  for (const ReadAddition& addition : stored)
    if (addition.Stored) addition.Stored();
}

ServerReply StateServer::WriteBatch(const ServerCall& call) {
  CheckFullSignature(call);
  const std::string& table = call.Required("table");
  const std::string& player = PlayerIn(call, "id");
  const std::string& requestId = call.Required("reqId");
  const ServerReply acknowledged{.Body = requestId, .ContentType = "text/plain"};
  if (call.Optional("cmd") == DeleteBatch) return DeleteState(call, player);
  if (table == SavesTable)
    _testers.RequireOwnSave(_testers.RequireTester(call), player);
  else if (call.Has(Testers::Field))
    _testers.RequireTestRecord(_testers.RequireTester(call), player);

  std::vector<ReadAddition> added;
  _store.Update(table, player, NewRecord(player), [&](StateStore::Record& record) {
    if (requestId != UncountedRequest) {
      if (record.SessionId.empty() || call.Optional("sessionId") != record.SessionId)
        throw RequestRefused(200, "wrongSessionId");
      const int64_t id = ReadRequestId(requestId);
      if (id < record.NextRequestId) return false;
      record.NextRequestId = id + 1;
    }
    added = PendingOf(table, player, call.Optional("sessionId"));
    for (const ReadAddition& addition : added) addition.Add(record.Document);
    try {
      const std::optional<Json> kept = ServerOwnedValue(record.Document);
      ApplyStateBatch(record.Document, call.Required("cmd"));
      KeepServerOwnedKey(kept, record.Document);
    } catch (const FormatError& error) {
      throw RequestRefused(200, Format("not updated: {}", error.what()));
    }
    return true;
  });
  Settle(table, player, added);
  return acknowledged;
}

ServerReply StateServer::WriteTable(const ServerCall& call, DateTime now) {
  CheckShortSignature(call, now);
  const std::string& table = call.Required("table");
  const std::string& player = PlayerIn(call, "stateID");

  Json document = Json::Parse(call.Required("state"));
  CheckStorable(document);
  if (table == SavesTable)
    _testers.RequireOwnSave(_testers.RequireTester(call), player);
  else if (call.Has(Testers::Field))
    _testers.RequireTestRecord(_testers.RequireTester(call), player);
  else if (player != PlayerIn(call, "id"))
    throw RequestRefused(403, "not the sender's own state");
  // A player's state always names its player, as a new one does: a copy of another farm comes without.
  if (table != SavesTable) document.Set("_id", player);
  // A whole document takes the place of what the last read added too, which the game had with that read; the server's
  // own key keeps what the read set.
  std::vector<ReadAddition> added;
  _store.Update(table, player, NewRecord(player), [&](StateStore::Record& record) {
    if (table != SavesTable) {
      const auto pending = _pending.find({table, player});
      if (pending != _pending.end()) added = pending->second.Additions;
    }
    for (const ReadAddition& addition : added) addition.Add(record.Document);
    KeepServerOwnedKey(ServerOwnedValue(record.Document), document);
    record.Document = std::move(document);
    return true;
  });
  Settle(table, player, added);
  return ServerReply::Ok();
}

// The record goes whole, its session and request count with it, so the next read of the id begins a new player. The
// device's own identity may be deleted in the same clear as the player's, so no session is asked for.
ServerReply StateServer::DeleteState(const ServerCall& call, const std::string& player) {
  const std::string tester = _testers.RequireTester(call);
  if (call.Required("table") != "state") throw FormatError("only a state is deleted");
  const auto isOwn = [&](const std::string& id) { return _testers.IsTestRecord(tester, id); };
  if (!isOwn(player)) {
    const auto record = _store.Find("state", player);
    const Json* const forward = record ? record->Document.Find("redirectedTo") : nullptr;
    if (!forward || !forward->IsString() || !isOwn(forward->String())) throw RequestRefused(403, "not a test record");
  }
  _store.Remove("state", player);
  return {.Body = call.Required("reqId"), .ContentType = "text/plain"};
}

StateStore::Record StateServer::NewRecord(const std::string& player) {
  return {.Document = Json::Object({{"_id", player}})};
}

}  // namespace Tidewell
