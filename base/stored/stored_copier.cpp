#include "base/stored/stored_copier.h"

#include <cstddef>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "base/stored/stored.h"

namespace Tidewell {
namespace {

// How the stored fields of one class are copied. Stored fields are members, so each lies at the same distance from
// the start of every object of that class: one listing serves every later copy, which then neither lists the fields
// of each level again nor looks up their names. Each thread keeps its own plans, as it keeps the split names.
struct CopyPlan {
  struct Step {
    std::ptrdiff_t Offset;
    void (*Copy)(const void* from, void* to, StoredCopier& copier);
  };
  std::vector<Step> Steps;
};

const CopyPlan& PlanFor(Object& object) {
  thread_local std::unordered_map<const std::type_info*, CopyPlan> plans;
  const auto [entry, isNew] = plans.try_emplace(&typeid(object));
  if (isNew) {
    StoredFields fields;
    object.ListStored(fields);
    const auto* start = static_cast<const std::byte*>(dynamic_cast<const void*>(&object));
    entry->second.Steps.reserve(fields.All().size());
    for (const StoredFields::Field& field : fields.All())
      entry->second.Steps.push_back({static_cast<const std::byte*>(field.Value) - start, field.Copy});
  }
  return entry->second;
}

}  // namespace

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
  if (typeid(from) == typeid(to)) {
    const auto* source = static_cast<const std::byte*>(dynamic_cast<const void*>(&from));
    auto* target = static_cast<std::byte*>(dynamic_cast<void*>(&to));
    for (const CopyPlan::Step& step : PlanFor(from).Steps) step.Copy(source + step.Offset, target + step.Offset, *this);
    return;
  }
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
