#pragma once

#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "base/object/object.h"

namespace Tidewell {

// A class that content can name in "$type".
struct StoredType {
  std::string_view Name;
  const std::type_info* Type;
  Ref<Object> (*Create)();  // Null for an abstract class.
  // The content check of a class registered with REGISTER_CHECKED_STORED: what is wrong with an object as it was
  // loaded, empty when nothing is. Null for the others.
  std::vector<std::string> (*Validate)(const Object& object) = nullptr;
};

// Every class that has said REGISTER_STORED.
class StoredTypes {
public:
  static bool Register(const StoredType& type);

  static const StoredType* Find(std::string_view name);
  static const StoredType* Find(const std::type_info& type);
  static std::vector<StoredType> All();  // By name.

  // A new, empty object of the same class. A class that is not registered is an error.
  static Ref<Object> CreateLike(const Object& object);
};

}  // namespace Tidewell
