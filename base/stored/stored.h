#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "base/stored/asset_reference.h"
#include "base/stored/stored_copier.h"
#include "base/stored/stored_reader.h"
#include "base/stored/stored_types.h"
#include "base/stored/text_key.h"

// Lists a class's stored fields, as the last line of the class: `STORED(FieldConfig, BaseConfig, _crops, _lifeTime);`
// The base is `Object` when no base class has stored fields. A field can be a number, bool, string, enum, Json,
// AssetReference, TextKey, duration (in seconds), record, anything with `static T FromJson(const Json&)`, a Ref or
// Weak, or an optional, list, set or map of those.
#define STORED(Type, Base, ...)                          \
public:                                                  \
  void ListStored(StoredFields& fields) override;        \
                                                         \
private:                                                 \
  template <class Fields>                                \
  void ListOwnStored(Fields& fields) {                   \
    Base::ListStored(fields);                            \
    fields.Add(#__VA_ARGS__ __VA_OPT__(, ) __VA_ARGS__); \
  }                                                      \
  static_assert(true)

// Goes in the .cpp of every class with STORED, abstract ones too. It compiles the loader, and lets content name the
// class in "$type".
#define REGISTER_STORED(Type)                                            \
  void Type::ListStored(StoredFields& fields) { ListOwnStored(fields); } \
  template <>                                                            \
  const bool Detail::IsRegistered<Type> = Detail::RegisterStored<Type>(#Type)

// REGISTER_STORED for a class whose `std::vector<std::string> Validate() const` is its content check: content that
// fails it does not load, and the error names the file, the place and what Validate found.
#define REGISTER_CHECKED_STORED(Type)                                    \
  void Type::ListStored(StoredFields& fields) { ListOwnStored(fields); } \
  template <>                                                            \
  const bool Detail::IsRegistered<Type> = Detail::RegisterStored<Type, Detail::ContentCheck::Validate>(#Type)

// STORED for a class template with stored fields, which has no .cpp and cannot be named in "$type".
#define STORED_INLINE(Base, ...)                   \
public:                                            \
  void ListStored(StoredFields& fields) override { \
    Base::ListStored(fields);                      \
    fields.Add(#__VA_ARGS__, __VA_ARGS__);         \
  }                                                \
  static_assert(true)

// Lists the stored fields of a plain value that is no Object. It needs no registration.
#define STORED_RECORD(...)                 \
public:                                    \
  template <class Fields>                  \
  void ListRecord(Fields& fields) {        \
    fields.Add(#__VA_ARGS__, __VA_ARGS__); \
  }                                        \
  static_assert(true)

// STORED_RECORD for a value whose `std::vector<std::string> Validate() const` is its content check: it runs as soon as
// the value is read, before its owner's, so that the rule holds in every owner, checked or not.
#define STORED_CHECKED_RECORD(...)              \
public:                                         \
  static constexpr bool IsCheckedRecord = true; \
  STORED_RECORD(__VA_ARGS__)

namespace Tidewell {

// The stored fields of one object, base classes first.
class StoredFields {
public:
  struct Field {
    void* Value;
    void (*Read)(const Json& json, void* value, StoredReader& reader);
    void (*Copy)(const void* from, void* to, StoredCopier& copier);
    std::string_view Name;
  };

  template <class... Ts>
  void Add(std::string_view names, Ts&... values);

  const std::vector<Field>& All() const { return _fields; }

private:
  void AddNamed(std::string_view names, std::initializer_list<Field> fields);

  std::vector<Field> _fields;
};

namespace Detail {

template <class T>
concept StoredRecord = requires(T value, StoredFields fields) { value.ListRecord(fields); };

template <class T>
concept CheckedRecord = StoredRecord<T> && T::IsCheckedRecord && requires(const T& value) {
  { value.Validate() } -> std::same_as<std::vector<std::string>>;
};

template <class T>
concept DurationType = requires { typename T::period; };

template <class T>
bool Fits(const Object& object) {
  return CastByVtable<const T>(&object) != nullptr;
}

void ExpectKind(const Json& json, Json::Kind kind);
int64_t ReadEnum(const Json& json, std::span<const EnumMember> members);
int64_t ReadDuration(const Json& json, double unitsPerSecond);

// How one type of field is read and copied. Unlike Json::As it is strict: content is ours, so "12" is no number.
template <class T>
struct Codec {
  static void Read(const Json& json, T& value, StoredReader& reader) {
    if constexpr (std::same_as<T, Json>) {
      value = json;
    } else if constexpr (std::is_enum_v<T>) {
      value = static_cast<T>(ReadEnum(json, EnumMembers<T>()));
    } else if constexpr (std::is_arithmetic_v<T> || std::same_as<T, std::string>) {
      ExpectKind(json, Json(T{}).GetKind());
      value = json.As<T>();
    } else if constexpr (std::same_as<T, TextKey>) {
      value = json.String();
      if (!value.empty()) reader.Links().CheckTextKey(value);
    } else if constexpr (std::is_base_of_v<AssetReference, T>) {
      // An empty address, like a null, names no asset.
      const std::string address = json.IsNull() ? std::string() : json.String();
      if (!address.empty()) reader.Links().CheckAddress(address);
      static_cast<AssetReference&>(value) = address.empty() ? AssetReference() : AssetReference::FromAddress(address);
    } else if constexpr (DurationType<T>) {
      value = T(ReadDuration(json, static_cast<double>(T::period::den) / T::period::num));
    } else if constexpr (StoredRecord<T>) {
      reader.ReadFields(json, FieldsOf(value), TypeNameOf<T>());
      if constexpr (CheckedRecord<T>) reader.CheckRecord(TypeNameOf<T>(), value.Validate());
    } else if constexpr (requires { T::FromJson(json); }) {
      value = T::FromJson(json);
    } else if constexpr (OptionalType<T>) {
      value.reset();
      if (!json.IsNull()) Codec<typename T::value_type>::Read(json, value.emplace(), reader);
    } else if constexpr (MapType<T>) {
      value.clear();
      for (const auto& [key, member] : json.Members()) {
        auto& entry = value[Json(key).As<typename T::key_type>()];
        reader.At(key, [&] { Codec<typename T::mapped_type>::Read(member, entry, reader); });
      }
    } else {
      static_assert(CollectionType<T>, "This type cannot be stored: give it STORED_RECORD or FromJson");
      value.clear();
      reader.ForEachItem(json, [&](const Json& itemJson) {
        typename T::value_type item{};
        Codec<typename T::value_type>::Read(itemJson, item, reader);
        value.insert(value.end(), std::move(item));
      });
    }
  }

  static void Copy(const T& from, T& to, StoredCopier& copier) {
    if constexpr (StoredRecord<T>) {
      // A record's fields lie at the same distance from its start in every record of its type: one listing, kept by
      // each thread, serves every later copy.
      thread_local const std::vector<RecordStep> steps = StepsOf(const_cast<T&>(from));
      const auto* source = reinterpret_cast<const std::byte*>(&from);
      auto* target = reinterpret_cast<std::byte*>(&to);
      for (const RecordStep& step : steps) step.Copy(source + step.Offset, target + step.Offset, copier);
    } else if constexpr (OptionalType<T>) {
      to.reset();
      if (from) Codec<typename T::value_type>::Copy(*from, to.emplace(), copier);
    } else if constexpr (MapType<T>) {
      to.clear();
      for (const auto& [key, entry] : from) Codec<typename T::mapped_type>::Copy(entry, to[key], copier);
    } else if constexpr (CollectionType<T> && !std::is_base_of_v<std::string, T>) {
      to.clear();
      if constexpr (requires { to.reserve(from.size()); }) to.reserve(from.size());
      for (const auto& original : from) {
        typename T::value_type item{};
        Codec<typename T::value_type>::Copy(original, item, copier);
        to.insert(to.end(), std::move(item));
      }
    } else {
      to = from;
    }
  }

  static StoredFields FieldsOf(T& record) {
    StoredFields fields;
    record.ListRecord(fields);
    return fields;
  }

  struct RecordStep {
    std::ptrdiff_t Offset;
    void (*Copy)(const void* from, void* to, StoredCopier& copier);
  };

  static std::vector<RecordStep> StepsOf(T& record) {
    const StoredFields fields = FieldsOf(record);
    const auto* start = reinterpret_cast<const std::byte*>(&record);
    std::vector<RecordStep> steps;
    steps.reserve(fields.All().size());
    for (const StoredFields::Field& field : fields.All())
      steps.push_back({static_cast<const std::byte*>(field.Value) - start, field.Copy});
    return steps;
  }
};

template <class T>
struct Codec<Ref<T>> {
  static void Read(const Json& json, Ref<T>& value, StoredReader& reader) {
    value = As<T>(reader.ReadObject(json, typeid(T), &Fits<T>));
  }
  static void Copy(const Ref<T>& from, Ref<T>& to, StoredCopier& copier) { to = As<T>(copier.CopyOf(from)); }
};

template <class T>
struct Codec<Weak<T>> {
  static void Read(const Json& json, Weak<T>& value, StoredReader& reader) {
    value = As<T>(reader.ReadObject(json, typeid(T), &Fits<T>));
  }
  static void Copy(const Weak<T>& from, Weak<T>& to, StoredCopier& copier) {
    to = As<T>(copier.MappedOrSame(from.Lock()));
  }
};

template <class T>
void ReadField(const Json& json, void* value, StoredReader& reader) {
  Codec<T>::Read(json, *static_cast<T*>(value), reader);
}

template <class T>
void CopyField(const void* from, void* to, StoredCopier& copier) {
  Codec<T>::Copy(*static_cast<const T*>(from), *static_cast<T*>(to), copier);
}

template <class T>
const bool IsRegistered = false;

enum class ContentCheck { None, Validate };

template <class T, ContentCheck Check = ContentCheck::None>
bool RegisterStored(std::string_view name) {
  StoredType type{name, &typeid(T), nullptr};
  if constexpr (std::is_default_constructible_v<T>) type.Create = []() -> Ref<Object> { return New<T>(); };
  if constexpr (Check == ContentCheck::Validate) {
    static_assert(
        requires(const T& value) {
          { value.Validate() } -> std::same_as<std::vector<std::string>>;
        }, "A checked class needs std::vector<std::string> Validate() const");
    type.Validate = [](const Object& object) { return dynamic_cast<const T&>(object).Validate(); };
  }
  return StoredTypes::Register(type);
}

}  // namespace Detail

template <class... Ts>
void StoredFields::Add(std::string_view names, Ts&... values) {
  AddNamed(names, {Field{&values, &Detail::ReadField<Ts>, &Detail::CopyField<Ts>, {}}...});
}

}  // namespace Tidewell
