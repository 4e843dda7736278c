/*
 * Small helpers over Json's Find and Set that differ in how they answer a missing or unsuitable
 * member: with an exception, a null pointer, a stored replacement or a refusal to write.
 */
#include "game/core/documents/json_members.h"

#include "base/diagnostics/errors.h"
#include "base/text/format.h"

namespace Tidewell {

const Json& GetMember(const Json& object, std::string_view key) {
  if (const Json* member = object.Find(key)) return *member;
  throw NotFoundError(Format("JSON key '{}' not found in object", key));
}

const Json* FindObject(const Json& object, std::string_view key) {
  return object[key].IsObject() ? object.Find(key) : nullptr;
}

const Json* FindArray(const Json& object, std::string_view key) {
  return object[key].IsArray() ? object.Find(key) : nullptr;
}

Json& GetOrCreateMember(Json& object, std::string_view key, Json fresh) {
  Json* member = object.Find(key);
  // A member of another kind counts as absent and is overwritten, so its old content is lost.
  return member && member->GetKind() == fresh.GetKind() ? *member : object.Set(key, std::move(fresh));
}

bool TrySetValue(Json& object, std::string_view key, Json value) {
  if (value.IsNull()) return false;
  object.Set(key, std::move(value));
  return true;
}

Json WithoutEmptyObjects(const Json& value) {
  // Arrays come back whole, so an empty object inside an array stays.
  if (!value.IsObject()) return value;
  Json kept = Json::Object();
  // Each member is cleaned before it is tested, so {"a": {"b": {}}, "c": 1} becomes {"c": 1}:
  // losing "b" leaves "a" empty too.
  for (const auto& [key, member] : value.Members())
    if (Json inner = WithoutEmptyObjects(member); inner != Json::Object()) kept.Set(key, std::move(inner));
  return kept;
}

}  // namespace Tidewell
