#pragma once

#include <memory>

#include "base/object/object.h"

namespace Tidewell {

class StoredFields;

// One deep copy. Only stored fields are copied; everything else in a copy is as in a new object.
class StoredCopier {
public:
  StoredCopier();
  ~StoredCopier();

  // From now on, fields that point at `original` point at `copy` in what is copied.
  void Map(const Object& original, Ref<Object> copy);

  // What a field that holds `original` holds in the copy: what it is mapped to, the same asset or scene object, or a
  // deep copy of anything else.
  Ref<Object> CopyOf(const Ref<Object>& original);

  // The same for a `Weak` field, which never causes a copy.
  Ref<Object> MappedOrSame(const Ref<Object>& original) const;

  // A deep copy of the object itself, also of an asset.
  Ref<Object> Duplicate(Object& original);

  void CopyFields(Object& from, Object& to);
  void CopyFields(const StoredFields& from, const StoredFields& to);

private:
  struct Copies;

  std::unique_ptr<Copies> _copies;
};

// A new object of the same class with a deep copy of the stored fields. Assets that it refers to stay shared.
template <class T>
Ref<T> DeepCopy(const Ref<T>& original) {
  return original ? Cast<T>(StoredCopier().Duplicate(*original)) : nullptr;
}

}  // namespace Tidewell
