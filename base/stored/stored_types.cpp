#include "base/stored/stored_types.h"

#include <cstdlib>
#include <map>
#include <typeindex>
#include <unordered_map>

#include "base/diagnostics/console.h"
#include "base/diagnostics/errors.h"
#include "base/text/format.h"

namespace Tidewell {
namespace {

struct TypeTable {
  std::map<std::string_view, StoredType> ByName;
  std::unordered_map<std::type_index, const StoredType*> ByType;
  // The same by the address of the type's info, which needs no hash of its name: copies look a type up for every
  // object and component they make.
  std::unordered_map<const std::type_info*, const StoredType*> ByTypeInfo;
};

TypeTable& Table() {
  static TypeTable table;
  return table;
}

}  // namespace

bool StoredTypes::Register(const StoredType& type) {
  const auto [entry, isNew] = Table().ByName.emplace(type.Name, type);
  if (!isNew) {
    Console::Error(Format("Two stored classes are named {}.", type.Name));
    std::abort();
  }
  Table().ByType.emplace(*type.Type, &entry->second);
  Table().ByTypeInfo.emplace(type.Type, &entry->second);
  return true;
}

const StoredType* StoredTypes::Find(std::string_view name) {
  const auto found = Table().ByName.find(name);
  return found == Table().ByName.end() ? nullptr : &found->second;
}

const StoredType* StoredTypes::Find(const std::type_info& type) {
  // A type's info may stand twice in a program, so a miss by address asks by name as well.
  if (const auto known = Table().ByTypeInfo.find(&type); known != Table().ByTypeInfo.end()) return known->second;
  const auto found = Table().ByType.find(type);
  return found == Table().ByType.end() ? nullptr : found->second;
}

std::vector<StoredType> StoredTypes::All() {
  std::vector<StoredType> types;
  for (const auto& [name, type] : Table().ByName) types.push_back(type);
  return types;
}

Ref<Object> StoredTypes::CreateLike(const Object& object) {
  const StoredType* const type = Find(typeid(object));
  if (!type || !type->Create)
    throw Error(Format("{} cannot be copied: it needs REGISTER_STORED and a default constructor.", object.TypeName()));
  return type->Create();
}

}  // namespace Tidewell
