#include "server/services/locations_server.h"

#include "base/diagnostics/errors.h"
#include "base/json/json.h"
#include "base/text/format.h"
#include "base/xml/xml.h"

namespace Tidewell {

namespace {

// The player's level as the request reports it among its counts; 0 when it is not there or not a number.
int LevelOf(const ServerCall& call) {
  const auto counts = Json::TryParse(call.Optional("consumables"));
  const Json* level = counts && counts->IsObject() ? counts->Find("level") : nullptr;
  return level && level->IsInteger() ? level->As<int>() : 0;
}

}  // namespace

std::string LocationsServer::BuiltInList(DateTime now, int level) {
  if (level < DecorationMinLevel) return "<data/>";
  const int64_t since = now.UnixSeconds() - DecorationScheduleStart;
  const int64_t window = since < 0 ? 0 : since / DecorationWindowSeconds;
  const int64_t start = DecorationScheduleStart + window * DecorationWindowSeconds;
  return Format(
      R"(<data><item type="location" subtype="event" id="decoration_beach_bar_{}" duration="{}" version="1" )"
      R"(locationConfigStartTime="{}" locationConfigEndTime="{}"><locationUID>decoration_beach_bar</locationUID>)"
      R"(</item></data>)",
      window, DecorationWindowSeconds, start, start + DecorationWindowSeconds);
}

ServerReply LocationsServer::Feed(const ServerCall& call, DateTime now) const {
  call.Required("id");
  return {.Body = _list ? *_list : BuiltInList(now, LevelOf(call)), .ContentType = "text/xml"};
}

void LocationsServer::SetList(std::string list) {
  const auto root = XmlElement::TryParse(list);
  if (!root || root->LocalName() != "data") throw FormatError("a locations list is a \"data\" element of \"item\"s");
  _list = std::move(list);
}

}  // namespace Tidewell
