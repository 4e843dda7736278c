/*
 * Fills objects from JSON by matching member names to the fields that ListStored gives; a field's
 * Read may come back here for nested objects, records and lists. The reader keeps one path to its
 * current place, which At extends and restores and Fail puts in the error. An object is checked
 * after its fields are read, so objects written inside it are checked first.
 */
#include "base/stored/stored_reader.h"

#include <algorithm>

#include "base/async/scope_guard.h"
#include "base/stored/stored.h"
#include "base/text/format.h"
#include "base/text/text.h"

namespace Tidewell {

Ref<Object> StoredLinks::Resolve(const std::string& reference, Fits) {
  throw Error(Format("\"{}\" cannot be reached from here", reference));
}

Ref<Object> StoredReader::Create(const Json& json, const std::type_info& fallback) {
  if (!json.IsObject()) Fail("expected an object, found " + json.ToText());
  const Json& name = json["$type"];
  if (!name.IsNull() && !name.IsString()) Fail("\"$type\" is no text");
  // Without "$type" the fallback type is made. A registered abstract class is found but has no
  // Create, so it fails below.
  const StoredType* const type = name.IsNull() ? StoredTypes::Find(fallback) : StoredTypes::Find(name.String());
  if (type && type->Create) return type->Create();
  Fail(name.IsNull() ? "\"$type\" is missing" : Format("{} type {}", type ? "abstract" : "unknown", name.ToText()));
}

void StoredReader::ReadFields(const Json& json, Object& object) {
  StoredFields fields;
  object.ListStored(fields);
  ReadFields(json, fields, object.TypeName());
}

void StoredReader::ReadFields(const Json& json, const StoredFields& fields, std::string_view typeName) {
  // Goes through the content's members, not the class's fields: a field left out keeps the value
  // it already has.
  for (const auto& [name, value] : json.Members()) {
    if (name == "$type") continue;
    At(name, [&] {
      const auto field = std::ranges::find(fields.All(), name, &StoredFields::Field::Name);
      if (field == fields.All().end()) Fail(Format("{} has no such field", typeName));
      field->Read(value, field->Value, *this);
    });
  }
}

Ref<Object> StoredReader::ReadObject(const Json& json, const std::type_info& type, StoredLinks::Fits fits) {
  if (json.IsNull()) return nullptr;
  const Ref<Object> object = json.IsString() ? _links.Resolve(json.String(), fits) : Create(json, type);
  if (!fits(*object))
    Fail(Format("expected {}, found {}", SimpleTypeName(type), json.IsString() ? json.ToText() : object->TypeName()));
  // A text names an object that the links supply, so only one written in place is filled and
  // checked here.
  if (json.IsObject()) {
    ReadFields(json, *object);
    Check(*object);
  }
  return object;
}

void StoredReader::At(std::string_view step, const std::function<void()>& read) {
  // Declared outside the try, so the path is still whole when the handler calls Fail. Steps
  // "_crops", "[2]" and "_name" give "_crops[2]._name".
  const ScopeGuard leave([this, length = _path.size()] { _path.resize(length); });
  if (!_path.empty() && !step.starts_with('[')) _path += '.';
  _path += step;
  try {
    read();
  } catch (const ContentError&) {
    // Already has the innermost place; wrapping it again at each outer step would repeat file and
    // path.
    throw;
  } catch (const std::exception& error) {
    Fail(error.what());
  }
}

void StoredReader::ForEachItem(const Json& json, const std::function<void(const Json&)>& read) {
  for (size_t index = 0; const Json& item : json.Items()) At(Format("[{}]", index++), [&] { read(item); });
}

void StoredReader::Check(const Object& object) const {
  const StoredType* const type = StoredTypes::Find(typeid(object));
  if (!type || !type->Validate) return;
  if (const std::vector<std::string> problems = type->Validate(object); !problems.empty())
    Fail(Format("{}: {}", object.TypeName(), Join(problems, "; ")));
}

void StoredReader::CheckRecord(std::string_view typeName, const std::vector<std::string>& problems) const {
  if (!problems.empty()) Fail(Format("{}: {}", typeName, Join(problems, "; ")));
}

void StoredReader::Fail(std::string_view problem) const {
  throw ContentError(_path.empty() ? Format("{}: {}", _file, problem) : Format("{}: {}: {}", _file, _path, problem));
}

Ref<Object> LoadStored(const Json& json, std::string file, StoredLinks& links) {
  StoredReader reader(std::move(file), links);
  const Ref<Object> object = reader.Create(json);
  reader.ReadFields(json, *object);
  reader.Check(*object);
  return object;
}

// Plain StoredLinks throw on Resolve, so here a text cannot stand for an object.
Ref<Object> LoadStored(const Json& json, std::string file) {
  StoredLinks none;
  return LoadStored(json, std::move(file), none);
}

}  // namespace Tidewell
