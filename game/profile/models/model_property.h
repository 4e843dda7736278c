#pragma once

#include <memory>

#include "base/time/date_time.h"
#include "game/profile/pipes/i_pipe.h"

// In a BaseModel: `Name()` and `SetName(value)` over a key that is read from the state each time. A value for a
// missing key may follow.
#define MODEL_VALUE(Type, Name, key, ...)                                          \
  virtual Type Name() const { return Read<Type>(key __VA_OPT__(, ) __VA_ARGS__); } \
  virtual void Set##Name(const Type& value) { Write(key, value); }                 \
  static_assert(true)

// In the public part of a BaseModel: `Name()` and `SetName(value)` over a ModelProperty. Setting std::nullopt removes
// the key. A list, map or record comes as a Ref (see ModelProperty), and setting that Ref keeps it as the cache.
#define MODEL_PROPERTY(Type, Name, key, ...)                                                        \
  auto Name() const { return _property##Name.GetValue(Pipe() __VA_OPT__(, ) __VA_ARGS__); }         \
  void Set##Name(std::optional<Type> value) { _property##Name.SetValue(Pipe(), std::move(value)); } \
  template <class Held = Type>                                                                      \
    requires ModelProperty<Held>::IsShared                                                          \
  void Set##Name(std::type_identity_t<Ref<Held>> value) {                                           \
    _property##Name.SetValue(Pipe(), std::move(value));                                             \
  }                                                                                                 \
                                                                                                    \
private:                                                                                            \
  mutable ModelProperty<Type> _property##Name{PathOf(key)};                                         \
                                                                                                    \
public:                                                                                             \
  static_assert(true)

namespace Tidewell {

namespace Detail {

void EscapeNullText(std::string& text);
DateTime ReadDate(const IPipe& pipe, const std::string& path);
void WriteDate(IPipe& pipe, const std::string& path, DateTime date);

}  // namespace Detail

// A value bound to one absolute path. Once it has been written, or a read has had to make up a value, it is answered
// from the cache, and what reaches that path by another way is not seen.
//
// Numbers, texts and dates are answered by value. A list, map or record is answered as a Ref: once the property has
// cached one, every reader gets that very object, so a change made through one Ref shows to the others and to the
// property's later reads; it is saved only by setting it again. Until then each read is a new copy of what is stored.
template <class T>
class ModelProperty {
public:
  static constexpr bool IsShared = !std::is_arithmetic_v<T> && !std::is_enum_v<T> && !std::same_as<T, std::string> &&
                                   !std::same_as<T, DateTime> && !requires(T object) { object.Shared(); };

  // What reads answer.
  using Value = std::conditional_t<IsShared, Ref<T>, T>;

  explicit ModelProperty(std::string path) : _path(std::move(path)) {}

  const std::string& Path() const { return _path; }
  bool Initialized() const {
    if constexpr (IsShared)
      return _shared != nullptr;
    else
      return _value.has_value();
  }

  T& CachedValue() {
    if constexpr (IsShared)
      return *_shared;
    else
      return _value.value();
  }

  // Neither a missing value nor a stored one is cached.
  Value ReadValue(const Ref<IPipe>& pipe) const {
    if constexpr (IsShared) {
      if (_shared) return _shared;
      Ref<T> stored = ReadStored(pipe);
      return stored ? stored : Hold(Empty());
    } else {
      return _value ? *_value : pipe->Read<T>(_path);
    }
  }

  // A missing date is 1970; a missing text, collection or record is an empty one, which is cached.
  Value GetValue(const Ref<IPipe>& pipe) {
    if constexpr (IsShared) {
      if (_shared) return _shared;
      Ref<T> stored = ReadStored(pipe);
      return stored ? stored : (_shared = Hold(Empty()));
    } else {
      if (_value) return *_value;
      if constexpr (std::same_as<T, DateTime>) {
        return _value.emplace(Detail::ReadDate(*pipe, _path));
      } else if constexpr (IsPlain) {
        return ReadValue(pipe);
      } else {
        const PipeReading stored = pipe->ReadToken(_path, typeid(T));
        return stored.Token && !stored.Token->IsNull() ? pipe->template ReadStoredAs<T>(_path, *stored.Token)
                                                       : _value.emplace(Empty());
      }
    }
  }

  T GetValue(const Ref<IPipe>& pipe, T defaultValue)
    requires(!IsShared)
  {
    return _value ? *_value : _value.emplace(pipe->Read<T>(_path, std::move(defaultValue)));
  }

  // Nothing, and the lowest date, remove the path.
  void SetValue(const Ref<IPipe>& pipe, std::optional<T> value) {
    if constexpr (IsShared) {
      SetValue(pipe, value ? Hold(std::move(*value)) : nullptr);
    } else {
      const bool removes = !value;
      _value = removes ? Empty() : std::move(*value);
      if constexpr (std::same_as<T, std::string>) Detail::EscapeNullText(*_value);

      if (removes)
        pipe->TryRemove(_path);
      else if constexpr (std::same_as<T, DateTime>)
        Detail::WriteDate(*pipe, _path, *_value);
      else
        pipe->Write(_path, *_value);
    }
  }

  // The object itself becomes the cache; a null one removes the path.
  void SetValue(const Ref<IPipe>& pipe, Ref<T> value)
    requires IsShared
  {
    const bool removes = !value;
    _shared = removes ? Hold(Empty()) : std::move(value);
    if (removes)
      pipe->TryRemove(_path);
    else
      pipe->Write(_path, *_shared);
  }

  // The entries of a map are read and written one by one, so that only what has changed is sent. An entry read from
  // the state joins the cached map.
  template <class Map = T>
  std::optional<typename Map::mapped_type> GetEntry(const Ref<IPipe>& pipe, const std::string& key) const
    requires IsShared
  {
    if (_shared && _shared->contains(key)) return _shared->at(key);
    auto entry = pipe->Read<std::optional<typename Map::mapped_type>>(_path + "." + key);
    if (!_shared && !entry && !pipe->IsPathExist(_path)) _shared = Hold(Empty());
    if (_shared && entry) _shared->insert_or_assign(key, *entry);
    return entry;
  }

  template <class Map = T>
  void AddValue(const Ref<IPipe>& pipe, const std::string& key, const Map::mapped_type& value)
    requires IsShared
  {
    Load(pipe).insert_or_assign(key, value);
    pipe->Write(_path + "." + key, value);
  }

  void RemoveValue(const Ref<IPipe>& pipe, const std::string& key)
    requires IsShared
  {
    Load(pipe).erase(key);
    pipe->TryRemove(_path + "." + key);
  }

private:
  static constexpr bool IsPlain = std::is_arithmetic_v<T> || std::is_enum_v<T>;

  static T Empty() {
    if constexpr (std::same_as<T, Json>)
      return Json::Object();
    else if constexpr (requires(T object) { object.Shared(); })
      return New<std::remove_reference_t<decltype(*T{})>>();
    else
      return T{};
  }

  static Ref<T> Hold(T value) { return Ref<T>(std::make_shared<T>(std::move(value))); }

  // Null when nothing, or JSON null, is stored.
  Ref<T> ReadStored(const Ref<IPipe>& pipe) const {
    const PipeReading stored = pipe->ReadToken(_path, typeid(T));
    if (!stored.Token || stored.Token->IsNull()) return nullptr;
    if constexpr (std::same_as<T, Json>)
      return Hold(*stored.Token);
    else
      return Hold(pipe->template ReadStoredAs<T>(_path, *stored.Token));
  }

  T& Load(const Ref<IPipe>& pipe) {
    if (!_shared) _shared = Hold(pipe->Read<T>(_path));
    return *_shared;
  }

  std::string _path;
  std::optional<T> _value;
  mutable Ref<T> _shared;
};

}  // namespace Tidewell
