#pragma once

#include "base/json/json.h"

// Reading and writing the members of a JSON object, for what Json's own Find, Get and Set leave to the caller.
namespace Tidewell {

// Nothing for a missing member; one that does not convert is a FormatError.
template <class T>
std::optional<T> TryGetMember(const Json& object, std::string_view key) {
  const Json* member = object.Find(key);
  return member ? std::optional<T>(member->As<T>()) : std::nullopt;
}

// A missing member is a NotFoundError.
const Json& GetMember(const Json& object, std::string_view key);

// Null when the member is missing or of another kind.
const Json* FindObject(const Json& object, std::string_view key);
const Json* FindArray(const Json& object, std::string_view key);

// The member of the same kind as `fresh`, which is stored when there is none.
Json& GetOrCreateMember(Json& object, std::string_view key, Json fresh);

// Null is not stored, and leaves an earlier value alone.
bool TrySetValue(Json& object, std::string_view key, Json value);

// The value with every object member that holds nothing, however deep, left out. A stored farm reads an empty object
// as a missing one, so two farms that differ only in those are the same farm.
Json WithoutEmptyObjects(const Json& value);

}  // namespace Tidewell
