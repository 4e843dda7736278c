#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "base/diagnostics/errors.h"
#include "base/json/json.h"
#include "base/object/object.h"

namespace Tidewell {

class StoredFields;

// A mistake in content. The message names the file and the path of the field.
class ContentError : public Error {
public:
  using Error::Error;
};

// What a stored object may point at outside its own text. Each call throws when there is no such thing.
class StoredLinks {
public:
  // Whether an object fits the field that is being read.
  using Fits = bool (*)(const Object&);

  virtual ~StoredLinks() = default;

  // A `Ref` field given as an address, or inside a template as "@Name".
  virtual Ref<Object> Resolve(const std::string& reference, Fits fits);

  virtual void CheckAddress(const std::string&) {}
  virtual void CheckTextKey(const std::string&) {}
};

// Fills stored fields from JSON, and knows where in which file it is.
class StoredReader {
public:
  StoredReader(std::string file, StoredLinks& links) : _file(std::move(file)), _links(links) {}

  // A new object of the class that "$type" names, or of `fallback` without one; its fields are not read yet.
  Ref<Object> Create(const Json& json, const std::type_info& fallback = typeid(Object));

  // Fields that the JSON leaves out keep their values.
  void ReadFields(const Json& json, Object& object);
  void ReadFields(const Json& json, const StoredFields& fields, std::string_view typeName);

  // The value of a `Ref` field: null, a reference, or an object written in place.
  Ref<Object> ReadObject(const Json& json, const std::type_info& type, StoredLinks::Fits fits);

  // Runs `read` one step deeper; whatever it throws becomes a ContentError that names the place.
  void At(std::string_view step, const std::function<void()>& read);
  void ForEachItem(const Json& json, const std::function<void(const Json&)>& read);

  [[noreturn]] void Fail(std::string_view problem) const;

  // Runs the content check of the object's class, once all its fields are read; fails with what it finds.
  void Check(const Object& object) const;
  // Fails with what the content check of a record found, once all its fields are read.
  void CheckRecord(std::string_view typeName, const std::vector<std::string>& problems) const;

  StoredLinks& Links() const { return _links; }

private:
  std::string _file;
  std::string _path;
  StoredLinks& _links;
};

// A whole stored object from its JSON. `file` is for error messages.
Ref<Object> LoadStored(const Json& json, std::string file, StoredLinks& links);

// The same for an object that refers to no other asset.
Ref<Object> LoadStored(const Json& json, std::string file = "(inline)");

}  // namespace Tidewell
