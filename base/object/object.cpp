/*
 * Does the part of New, of casts and of type names that is the same for every class. A class gets
 * a record on first use, with its names and its count of live objects. An object placed in a block
 * shares it with its shared count: the last Ref ends the object, and the last Weak gives back the
 * block. FinishConstruction runs once the object is shared, so that OnConstructed can hand out
 * references.
 */
#include "base/object/object.h"

#include <cxxabi.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "base/diagnostics/errors.h"
#include "base/object/live_objects.h"
#include "base/text/format.h"

namespace Tidewell {

thread_local constinit Detail::FoundCast Detail::FoundCasts[Detail::FoundCastSets][2];

struct LiveCount {
  // Atomic, since objects count themselves up and down without taking the records' mutex.
  std::atomic<int64_t> Value = 0;
};

namespace {

struct TypeRecord {
  std::string FullName;
  std::string SimpleName;
  LiveCount Count;
};

struct TypeRecords {
  std::mutex Mutex;
  // Adding entries leaves the existing ones where they are, and none are removed; objects keep
  // pointers into them.
  std::unordered_map<std::type_index, TypeRecord> ByType;
};

TypeRecords& Records() {
  // Never destroyed: objects held by statics still count themselves down at exit.
  static auto* const records = new TypeRecords();
  return *records;
}

std::string Demangle(const char* name) {
  // The library hands back memory from malloc, or null when it cannot read the name; then the raw
  // name is used.
  const std::unique_ptr<char, decltype(&std::free)> text(abi::__cxa_demangle(name, nullptr, nullptr, nullptr),
                                                         &std::free);
  return text ? text.get() : name;
}

std::string WithoutScopes(const std::string& fullName) {
  // Looks only before the first '<', so that scopes within template arguments do not count:
  // "A::List<B::Item>" becomes "List<B::Item>".
  const size_t scope = fullName.rfind("::", fullName.find('<'));
  return scope == std::string::npos ? fullName : fullName.substr(scope + 2);
}

TypeRecord& RecordOf(const std::type_info& type) {
  const std::lock_guard lock(Records().Mutex);
  const auto [entry, isNew] = Records().ByType.try_emplace(type);
  TypeRecord& record = entry->second;
  // The names are set once, under the lock, and do not change afterwards, so callers can read them
  // without it.
  if (isNew) {
    record.FullName = Demangle(type.name());
    record.SimpleName = WithoutScopes(record.FullName);
  }
  return record;
}

}  // namespace

Object::~Object() {
  // Null when a constructor threw before FinishConstruction; such an object was never counted.
  if (_liveCount) --_liveCount->Value;
}

const std::string& Object::TypeName() const { return SimpleTypeName(typeid(*this)); }

LiveCount& Object::LiveCountOf(const std::type_info& type) { return RecordOf(type).Count; }

namespace {

// Ends the object's life without giving back its memory, which its count lies in.
struct DestroyObject {
  void operator()(Object* object) const noexcept { object->~Object(); }
};

// Places the shared count in the room after the object; the whole block goes when the count does.
template <class U>
struct ObjectBlockAllocator {
  using value_type = U;

  ObjectBlockAllocator(void* block, std::size_t countOffset) : Block(block), CountOffset(countOffset) {}
  template <class V>
  ObjectBlockAllocator(const ObjectBlockAllocator<V>& other) : Block(other.Block), CountOffset(other.CountOffset) {}

  void* Room() const { return static_cast<std::byte*>(Block) + CountOffset; }

  U* allocate(std::size_t count) {
    // A count larger than the room kept for it, in some other library, takes memory of its own.
    if (count * sizeof(U) <= Detail::ObjectCountRoom) return static_cast<U*>(Room());
    return static_cast<U*>(::operator new(count * sizeof(U)));
  }

  void deallocate(U* memory, std::size_t) noexcept {
    // The room lies within the block and goes with it; only memory taken separately is freed here.
    if (memory != Room()) ::operator delete(memory);
    Detail::GiveObjectMemory(Block);
  }

  template <class V>
  bool operator==(const ObjectBlockAllocator<V>& other) const {
    return Block == other.Block;
  }

  void* Block;
  std::size_t CountOffset;
};

}  // namespace

void* Detail::TakeObjectMemory(std::size_t countOffset) { return ::operator new(countOffset + ObjectCountRoom); }

void Detail::GiveObjectMemory(void* block) noexcept { ::operator delete(block); }

std::shared_ptr<Object> Detail::AdoptObject(Object* object, void* block, std::size_t countOffset) {
  try {
    // If making the count throws, deallocate has not run, so the block still has to be given back
    // below.
    return std::shared_ptr<Object>(object, DestroyObject{}, ObjectBlockAllocator<Object>(block, countOffset));
  } catch (...) {
    // The shared pointer has destroyed the object.
    GiveObjectMemory(block);
    throw;
  }
}

void Object::FinishConstruction(LiveCount& count) {
  _liveCount = &count;
  // Counted before OnConstructed, so that if that throws, the destructor takes off what was added.
  ++count.Value;
  OnConstructed();
}

const std::string& SimpleTypeName(const std::type_info& type) { return RecordOf(type).SimpleName; }

const std::string& FullTypeName(const std::type_info& type) { return RecordOf(type).FullName; }

std::map<std::string, int64_t> LiveObjects() {
  const std::lock_guard lock(Records().Mutex);
  std::map<std::string, int64_t> counts;
  // Adds up, since classes in different namespaces can share a simple name: 2 of A::Node and 1 of
  // B::Node make 3 of "Node".
  for (const auto& [type, record] : Records().ByType)
    if (record.Count.Value != 0) counts[record.SimpleName] += record.Count.Value;
  return counts;
}

void ThrowNullReference() { throw NullReferenceError("A null reference was used as an object."); }

void ThrowInvalidCast(const Object& object, const std::type_info& wanted) {
  throw InvalidCastError(Format("{} is no {}.", object.TypeName(), SimpleTypeName(wanted)));
}

}  // namespace Tidewell
