#include "base/object/object.h"

#include <cxxabi.h>

#include <atomic>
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
  std::unordered_map<std::type_index, TypeRecord> ByType;
};

TypeRecords& Records() {
  // Never destroyed: objects held by statics still count themselves down at exit.
  static auto* const records = new TypeRecords();
  return *records;
}

std::string Demangle(const char* name) {
  const std::unique_ptr<char, decltype(&std::free)> text(abi::__cxa_demangle(name, nullptr, nullptr, nullptr),
                                                         &std::free);
  return text ? text.get() : name;
}

std::string WithoutScopes(const std::string& fullName) {
  const size_t scope = fullName.rfind("::", fullName.find('<'));
  return scope == std::string::npos ? fullName : fullName.substr(scope + 2);
}

TypeRecord& RecordOf(const std::type_info& type) {
  const std::lock_guard lock(Records().Mutex);
  const auto [entry, isNew] = Records().ByType.try_emplace(type);
  TypeRecord& record = entry->second;
  if (isNew) {
    record.FullName = Demangle(type.name());
    record.SimpleName = WithoutScopes(record.FullName);
  }
  return record;
}

}  // namespace

Object::~Object() {
  if (_liveCount) --_liveCount->Value;
}

const std::string& Object::TypeName() const { return SimpleTypeName(typeid(*this)); }

LiveCount& Object::LiveCountOf(const std::type_info& type) { return RecordOf(type).Count; }

void Object::FinishConstruction(LiveCount& count) {
  _liveCount = &count;
  ++count.Value;
  OnConstructed();
}

const std::string& SimpleTypeName(const std::type_info& type) { return RecordOf(type).SimpleName; }

const std::string& FullTypeName(const std::type_info& type) { return RecordOf(type).FullName; }

std::map<std::string, int64_t> LiveObjects() {
  const std::lock_guard lock(Records().Mutex);
  std::map<std::string, int64_t> counts;
  for (const auto& [type, record] : Records().ByType)
    if (record.Count.Value != 0) counts[record.SimpleName] += record.Count.Value;
  return counts;
}

void ThrowNullReference() { throw NullReferenceError("A null reference was used as an object."); }

void ThrowInvalidCast(const Object& object, const std::type_info& wanted) {
  throw InvalidCastError(Format("{} is no {}.", object.TypeName(), SimpleTypeName(wanted)));
}

}  // namespace Tidewell
