#pragma once

#include "base/time/date_time.h"
#include "game/profile/pipes/i_pipe.h"

// In a BaseModel: `Name()` and `SetName(value)` over a key that is read from the state each time. A value for a
// missing key may follow.
#define MODEL_VALUE(Type, Name, key, ...)                                          \
  virtual Type Name() const { return Read<Type>(key __VA_OPT__(, ) __VA_ARGS__); } \
  virtual void Set##Name(const Type& value) { Write(key, value); }                 \
  static_assert(true)

// In the public part of a BaseModel: `Name()` and `SetName(value)` over a ModelProperty. Setting std::nullopt removes
// the key.
#define MODEL_PROPERTY(Type, Name, key, ...)                                                        \
  Type Name() const { return _property##Name.GetValue(Pipe() __VA_OPT__(, ) __VA_ARGS__); }         \
  void Set##Name(std::optional<Type> value) { _property##Name.SetValue(Pipe(), std::move(value)); } \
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
template <class T>
class ModelProperty {
public:
  explicit ModelProperty(std::string path) : _path(std::move(path)) {}

  const std::string& Path() const { return _path; }
  bool Initialized() const { return _value.has_value(); }

  // The cached value itself; every other read is a copy.
  T& CachedValue() { return _value.value(); }

  T ReadValue(const Ref<IPipe>& pipe) const { return _value ? *_value : pipe->Read<T>(_path); }

  // A missing date is 1970; a missing text, collection or record is an empty one.
  T GetValue(const Ref<IPipe>& pipe) {
    if (_value) return *_value;
    if constexpr (std::same_as<T, DateTime>) {
      return _value.emplace(Detail::ReadDate(*pipe, _path));
    } else if constexpr (IsPlain) {
      return ReadValue(pipe);
    } else {
      const PipeReading stored = pipe->ReadToken(_path, typeid(T));
      return stored.Token && !stored.Token->IsNull() ? stored.Token->As<T>() : _value.emplace(Empty());
    }
  }

  T GetValue(const Ref<IPipe>& pipe, T defaultValue) {
    return _value ? *_value : _value.emplace(pipe->Read<T>(_path, std::move(defaultValue)));
  }

  // Nothing, and the lowest date, remove the path.
  void SetValue(const Ref<IPipe>& pipe, std::optional<T> value) {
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

  // The entries of a map are read and written one by one, so that only what has changed is sent.
  template <class Map = T>
  std::optional<typename Map::mapped_type> GetEntry(const Ref<IPipe>& pipe, const std::string& key) const {
    if (_value && _value->contains(key)) return _value->at(key);
    return pipe->Read<std::optional<typename Map::mapped_type>>(_path + "." + key);
  }

  template <class Map = T>
  void AddValue(const Ref<IPipe>& pipe, const std::string& key, const Map::mapped_type& value) {
    Load(pipe).insert_or_assign(key, value);
    pipe->Write(_path + "." + key, value);
  }

  void RemoveValue(const Ref<IPipe>& pipe, const std::string& key) {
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

  T& Load(const Ref<IPipe>& pipe) { return _value ? *_value : _value.emplace(pipe->Read<T>(_path)); }

  std::string _path;
  std::optional<T> _value;
};

}  // namespace Tidewell
