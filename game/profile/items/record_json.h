#pragma once

#include "base/json/json.h"

namespace Tidewell {

// The stored form of a record: an object without the members that are null.
inline Json RecordJson(std::initializer_list<JsonMemberInit> members) {
  Json record = Json::Object();
  record.Reserve(members.size());
  for (const JsonMemberInit& member : members)
    if (!member.Value.IsNull()) record.Set(member.Key, std::move(member.Value));
  return record;
}

template <class T>
Json UnlessEmpty(const T& value) {
  return value.empty() ? Json() : Json::From(value);
}

inline Json UnlessEmpty(const Json& value) { return value.Size() == 0 ? Json() : value; }

// A record's free values; an empty object when it has none.
inline Json DataOf(const Json& record) { return record["data"].IsObject() ? record["data"] : Json::Object(); }

}  // namespace Tidewell
