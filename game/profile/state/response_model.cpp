/*
 * Keeps the server's reply without its state and answers the version, session and request ids from
 * that copy. The constructor makes sure that all three hold plain values, so the getters need no
 * checks of their own.
 */
#include "game/profile/state/response_model.h"

namespace Tidewell {
namespace {

constexpr char SERVER_VERSION_KEY[] = "serverVersion";
constexpr char REQUEST_ID_KEY[] = "requestID";
constexpr char SESSION_ID_KEY[] = "sessionId";

// Replaces a null, array or object by the fallback and leaves other values alone: a "sessionId" of
// null becomes "", while a "requestID" of 7 stays 7.
void EnsurePlainValue(Json& reply, std::string_view key, Json fallback) {
  const Json& value = reply[key];
  if (value.IsNull() || value.IsArray() || value.IsObject()) reply.Set(key, std::move(fallback));
}

}  // namespace

RawResponseModel::RawResponseModel(const Json& reply) : _reply(Json::Object()) {
  // A reply that is no object leaves just the three fallbacks.
  if (reply.IsObject())
    for (const JsonMember& member : reply.Members())
      if (member.Key != "state") _reply.Set(member.Key, member.Value);
  EnsurePlainValue(_reply, SERVER_VERSION_KEY, "");
  EnsurePlainValue(_reply, REQUEST_ID_KEY, 0);
  EnsurePlainValue(_reply, SESSION_ID_KEY, "");
}

std::string RawResponseModel::ServerVersion() const { return _reply.Get<std::string>(SERVER_VERSION_KEY); }
std::string RawResponseModel::SessionId() const { return _reply.Get<std::string>(SESSION_ID_KEY); }
uint32_t RawResponseModel::RequestId() const { return _reply.Get<uint32_t>(REQUEST_ID_KEY); }
// Changes the kept copy, so ModelToken shows the new id too.
void RawResponseModel::SetRequestId(uint32_t requestId) { _reply.Set(REQUEST_ID_KEY, requestId); }

}  // namespace Tidewell
