/*
 * Answers a request for an event schedule with the stored reply or an empty document, and writes
 * the built-in schedule of three events in a row of equal length.
 */
#include "server/services/schedule_server.h"

#include "base/text/format.h"
#include "base/xml/xml.h"
#include "server/http/http_message.h"

namespace Tidewell {
namespace {

constexpr size_t LongestText = 64;
constexpr int64_t EventSeconds = 3 * 24 * 3600;
constexpr uint32_t ScheduleStart = 1'577'836'800;  // 2020-01-01, before any player of this game.

}  // namespace

// "event_1" comes twice, so the entries are told apart by "id" and not by "uid". Each lasts 259200
// seconds, which makes nine days for the three.
std::string ScheduleServer::BuiltInSchedule() {
  std::string events;
  const std::pair<const char*, const char*> order[] = {{"1", "event_1"}, {"2", "event_2"}, {"3", "event_1"}};
  for (const auto& [id, uid] : order)
    events += Format(R"(<event id="{}" uid="{}" duration="{}"/>)", id, uid, EventSeconds);
  return Format(R"(<data><schedule id="{}" startTime="{}" active="true">{}</schedule></data>)", AutoScheduleId,
                ScheduleStart, events);
}

// An empty or missing id gets the schedule too; the length limit counts bytes.
ServerReply ScheduleServer::Feed(const ServerCall& call) const {
  const std::string& scheduleId = call.Optional("schedule_id");
  if (scheduleId.size() > LongestText) throw RequestRefused(400, "schedule_id is too long");
  // A schedule that the server does not run answers as switched off.
  const bool known = scheduleId.empty() || scheduleId == AutoScheduleId;
  return {.Body = known ? Reply : "<data/>", .ContentType = "text/xml"};
}

}  // namespace Tidewell
