#include "base/stored/stored_copier.h"

#include <unordered_map>

#include "base/stored/stored.h"

namespace Tidewell {

struct StoredCopier::Copies : std::unordered_map<const Object*, Ref<Object>> {};

StoredCopier::StoredCopier() : _copies(std::make_unique<Copies>()) {}

StoredCopier::~StoredCopier() = default;

void StoredCopier::Map(const Object& original, Ref<Object> copy) { (*_copies)[&original] = std::move(copy); }

Ref<Object> StoredCopier::CopyOf(const Ref<Object>& original) {
  const bool needsCopy = original && original->IsCopiedWithOwner() && !_copies->contains(original.Get());
  return needsCopy ? Duplicate(*original) : MappedOrSame(original);
}

Ref<Object> StoredCopier::MappedOrSame(const Ref<Object>& original) const {
  const auto found = _copies->find(original.Get());
  return found == _copies->end() ? original : found->second;
}

Ref<Object> StoredCopier::Duplicate(Object& original) {
  const Ref<Object> copy = StoredTypes::CreateLike(original);
  Map(original, copy);
  CopyFields(original, *copy);
  return copy;
}

void StoredCopier::CopyFields(Object& from, Object& to) {
  StoredFields originals;
  StoredFields copies;
  from.ListStored(originals);
  to.ListStored(copies);
  CopyFields(originals, copies);
}

void StoredCopier::CopyFields(const StoredFields& from, const StoredFields& to) {
  for (size_t index = 0; const StoredFields::Field& field : from.All())
    field.Copy(field.Value, to.All().at(index++).Value, *this);
}

}  // namespace Tidewell
