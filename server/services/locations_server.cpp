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

namespace {

// The run of a weekly event that holds `now`: each run has an id of its own, so the next is a new run.
std::string WeeklyItem(const std::string& uid, DateTime now, int64_t scheduleStart, int64_t window) {
  const int64_t since = now.UnixSeconds() - scheduleStart;
  const int64_t index = since < 0 ? 0 : since / window;
  const int64_t start = scheduleStart + index * window;
  return Format(R"(<item type="location" subtype="event" id="{}_{}" duration="{}" version="1" )"
                R"(locationConfigStartTime="{}" locationConfigEndTime="{}"><locationUID>{}</locationUID></item>)",
                uid, index, window, start, start + window, uid);
}

}  // namespace

std::string LocationsServer::BuiltInList(DateTime now, int level) {
  // The dive is listed at every level: the game starts it from its own level on.
  std::string items = WeeklyItem("underwater_1", now, UnderwaterScheduleStart, UnderwaterWindowSeconds);
  if (level >= DecorationMinLevel)
    items += WeeklyItem("decoration_beach_bar", now, DecorationScheduleStart, DecorationWindowSeconds);
  return "<data>" + items + "</data>";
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
