/*
 * Answers read-only queries for chosen parts of players' stored documents. Both calls first pass
 * CheckCall, then parse the dotted keys and the user list, look each user up in the store and let
 * Record copy out just the asked values. GetVars serves one user and reports a redirect;
 * GetVarsMulti serves many and does not look at redirects. Bad input is refused by exception
 * before any lookup.
 */
#include "server/state/read_proxy_server.h"

#include <vector>

#include "base/text/text.h"
#include "server/http/signatures.h"

namespace Tidewell {
namespace {

constexpr size_t MaxBody = 64 * 1024;
constexpr size_t MaxUsers = 500;
constexpr size_t MaxKeys = 16;
constexpr size_t MaxIdLength = 200;

// Empty parts are kept, so "a,,b" gives three parts and "a," two. Even an empty text gives one
// part, which is why the callers may rely on a first element.
std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t comma = text.find(',', start);
    const size_t end = comma == std::string::npos ? text.size() : comma;
    parts.push_back(text.substr(start, end - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return parts;
}

bool IsKeyStep(std::string_view step) {
  if (step.empty()) return false;
  for (const char each : step)
    if (!(std::isalnum(static_cast<unsigned char>(each)) || each == '_')) return false;
  return true;
}

// Turns "a.b" into the steps "a" and "b". An empty step, as in "a..b", is refused, so each path
// has at least one step and Record may take its last.
std::vector<std::vector<std::string>> ReadKeys(const ServerCall& call) {
  const std::vector<std::string> keys = SplitList(call.Required("keys"));
  if (keys.size() > MaxKeys) throw RequestRefused(400, "at most 16 keys may be asked for");
  std::vector<std::vector<std::string>> paths;
  for (const std::string& key : keys) {
    std::vector<std::string> steps;
    size_t start = 0;
    while (true) {
      const size_t dot = key.find('.', start);
      steps.push_back(key.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
      if (dot == std::string::npos) break;
      start = dot + 1;
    }
    for (const std::string& step : steps)
      if (!IsKeyStep(step)) throw RequestRefused(400, "a key is no dotted path of letters, digits and _");
    paths.push_back(std::move(steps));
  }
  return paths;
}

std::vector<std::string> ReadUsers(const ServerCall& call, size_t most) {
  std::vector<std::string> users = SplitList(call.Required("users"));
  if (users.size() > most) throw RequestRefused(400, "too many users are asked for");
  for (const std::string& user : users)
    if (user.empty() || user.size() > MaxIdLength || EncodeUtf8(DecodeUtf8(user)) != user)
      throw RequestRefused(400, "a user is no player id");
  return users;
}

void CheckCall(const ServerCall& call, DateTime now) {
  if (call.Body().size() > MaxBody) throw RequestRefused(400, "the request is too large");
  CheckShortSignature(call, now);
  const std::string& id = call.Required("id");
  if (id.size() > MaxIdLength || EncodeUtf8(DecodeUtf8(id)) != id) throw RequestRefused(400, "id is no player id");
}

// "_id", and each asked key that the document holds, nested as its path.
Json Record(const std::string& id, const Json& document, const std::vector<std::vector<std::string>>& keys) {
  Json record = Json::Object({{"_id", id}});
  for (const auto& steps : keys) {
    const Json* value = &document;
    for (const std::string& step : steps) {
      // A path that runs through something other than an object counts as absent, and its key is
      // left out of the record.
      value = value->IsObject() ? value->Find(step) : nullptr;
      if (!value) break;
    }
    if (!value) continue;
    Json* target = &record;
    for (size_t index = 0; index + 1 < steps.size(); ++index) {
      Json* next = target->Find(steps[index]);
      // An object made for an earlier key is used again, so "a.b" and "a.c" end up side by side
      // under one "a".
      if (!next || !next->IsObject()) next = &target->Set(steps[index], Json::Object());
      target = next;
    }
    target->Set(steps.back(), *value);
  }
  return record;
}

}  // namespace

ServerReply ReadProxyServer::GetVars(const ServerCall& call, DateTime now) const {
  CheckCall(call, now);
  const auto keys = ReadKeys(call);
  const std::vector<std::string> users = ReadUsers(call, 1);
  Json reply = Json::Array();
  if (const auto stored = _store.Find(call.Required("table"), users.front())) {
    const Json& document = stored->Document;
    const Json& target = document["redirectedTo"];
    // A redirected player gets only the id and the target, without the asked keys. A player that
    // the store does not hold gives an empty array.
    if (target.IsString() && !target.String().empty())
      reply.Add(Json::Object({{"_id", users.front()}, {"redirectedTo", target}}));
    else
      reply.Add(Record(users.front(), document, keys));
  }
  return {.Body = reply.ToText()};
}

ServerReply ReadProxyServer::GetVarsMulti(const ServerCall& call, DateTime now) const {
  CheckCall(call, now);
  const auto keys = ReadKeys(call);
  const std::string& table = call.Required("table");
  Json reply = Json::Array();
  // Unknown users are skipped, so the reply can be shorter than the list; its records are to be
  // matched by "_id", not by position.
  for (const std::string& user : ReadUsers(call, MaxUsers))
    if (const auto stored = _store.Find(table, user)) reply.Add(Record(user, stored->Document, keys));
  return {.Body = reply.ToText()};
}

}  // namespace Tidewell
