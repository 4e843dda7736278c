#include "base/stored/stored_copier.h"

#include <cstddef>
#include <typeinfo>
#include <unordered_map>
#include <utility>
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

// What has been copied so far, by the original's address. A copy of a template maps each of its objects and components
// and then looks up every field that points at one, so the table is open and flat: a few dozen entries need no
// allocation of their own.
struct StoredCopier::Copies {
  struct Entry {
    const Object* Original = nullptr;
    Ref<Object> Copy;
  };

  std::vector<Entry> Slots = std::vector<Entry>(64);
  size_t Count = 0;

  size_t SlotOf(const Object* original) const {
    const size_t mask = Slots.size() - 1;
    size_t slot = (reinterpret_cast<uintptr_t>(original) >> 4) * 0x9E3779B97F4A7C15ull >> 40 & mask;
    while (Slots[slot].Original && Slots[slot].Original != original) slot = (slot + 1) & mask;
    return slot;
  }

  const Ref<Object>* Find(const Object* original) const {
    const Entry& entry = Slots[SlotOf(original)];
    return entry.Original ? &entry.Copy : nullptr;
  }

  void Put(const Object* original, Ref<Object> copy) {
    if (2 * (Count + 1) > Slots.size()) Grow();
    Entry& entry = Slots[SlotOf(original)];
    if (!entry.Original) ++Count;
    entry = {original, std::move(copy)};
  }

  void Grow() {
    std::vector<Entry> old = std::exchange(Slots, std::vector<Entry>(Slots.size() * 2));
    for (Entry& entry : old)
      if (entry.Original) Slots[SlotOf(entry.Original)] = std::move(entry);
  }
};

StoredCopier::StoredCopier() : _copies(std::make_unique<Copies>()) {}

StoredCopier::~StoredCopier() = default;

void StoredCopier::Map(const Object& original, Ref<Object> copy) { _copies->Put(&original, std::move(copy)); }

Ref<Object> StoredCopier::CopyOf(const Ref<Object>& original) {
  if (!original) return nullptr;
  if (const Ref<Object>* copy = _copies->Find(original.Get())) return *copy;
  return original->IsCopiedWithOwner() ? Duplicate(*original) : original;
}

Ref<Object> StoredCopier::MappedOrSame(const Ref<Object>& original) const {
  const Ref<Object>* copy = original ? _copies->Find(original.Get()) : nullptr;
  return copy ? *copy : original;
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
