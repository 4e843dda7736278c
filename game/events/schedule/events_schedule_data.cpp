/*
 * Turns one event of a schedule into JSON and back, and defines its text form, hash and equality
 * over id and uid, in which the duration takes no part.
 */
#include "game/events/schedule/events_schedule_data.h"

#include <functional>

#include "base/text/text.h"

namespace Tidewell {

EventScheduleData EventScheduleData::FromJson(const Json& json) {
  return {json.Get<std::string>(UID_KEY), json.Get<std::string>(ID_KEY), json.Get<int64_t>(DURATION_KEY)};
}

Json EventScheduleData::ToJson() const {
  return Json::Object({{UID_KEY, Uid}, {ID_KEY, Id}, {DURATION_KEY, Duration}});
}

std::string EventScheduleData::ToString() const { return Id + "_" + Uid; }

// Equal records hash alike. Id "a_b" with uid "c" and id "a" with uid "b_c" both give "a_b_c", so
// only Equals tells them apart.
size_t EventScheduleData::Hash() const { return std::hash<std::string>{}(ToString()); }

bool EventScheduleData::Equals(const EventScheduleData* other) const {
  // The other record's blanks need no test: they could not match fields that are not blank here.
  if (!other || IsBlank(Uid) || Uid != other->Uid || IsBlank(Id)) return false;
  return Id == other->Id;
}

}  // namespace Tidewell
