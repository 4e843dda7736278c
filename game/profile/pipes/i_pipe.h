#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "base/diagnostics/errors.h"
#include "base/json/json.h"
#include "base/object/object.h"

namespace Tidewell {

// Stored state that cannot be read as what belongs there. It has been reported by the time it is thrown.
class StateDamageError : public FormatError {
public:
  using FormatError::FormatError;
};

// A value on its way into the state. An object also travels as itself, for overriders that store more than its JSON.
struct PipeValue {
  template <class T>
  static PipeValue Of(const T& value) {
    if constexpr (requires { value.Shared(); })
      return {Json::From(value), &typeid(T), value};
    else
      return {Json::From(value), &typeid(T), nullptr};
  }

  Json Token;
  const std::type_info* Type;
  Ref<Object> Record;
};

// What a pipe has found at a path.
struct PipeReading {
  std::optional<Json> Token;
  bool UsesDefault = true;  // Otherwise a missing value reads as the type's empty value, whatever the caller offers.
};

// Reads and writes a JSON document by dotted paths. Paths lead through objects only; an array is one value.
class IPipe : public virtual Object {
public:
  virtual bool IsPathExist(const std::string& path) const = 0;
  virtual PipeReading ReadToken(const std::string& path, const std::type_info& askedType) const = 0;
  // Shows `look` what is stored at `path`, or null when nothing is: where it lies when the pipe can, and otherwise a
  // copy. For a glance at a large part of the state, such as a whole location, which a read would copy. `look` runs
  // inside the pipe's own handling of errors: it takes what it wants to know and throws nothing. Answers whether a
  // missing value reads as the caller's default, as `PipeReading::UsesDefault`.
  virtual bool Inspect(const std::string& path, const std::type_info& askedType,
                       const std::function<void(const Json*)>& look) const {
    const PipeReading reading = ReadToken(path, askedType);
    look(reading.Token ? &*reading.Token : nullptr);
    return reading.UsesDefault;
  }
  virtual void WriteToken(const std::string& path, const PipeValue& value) = 0;
  virtual void Remove(const std::string& path) = 0;

  // The live document, as it is stored.
  virtual const Json& JToken() const = 0;

  // A T is read from where the value lies, without a copy of its JSON.
  template <class T>
  T Read(const std::string& path, T defaultValue = {}) const {
    if constexpr (std::same_as<T, Json>) {
      PipeReading reading = ReadToken(path, typeid(T));
      if (!reading.Token) return reading.UsesDefault ? std::move(defaultValue) : T{};
      return std::move(*reading.Token);
    } else {
      std::optional<T> value;
      std::exception_ptr failure;
      const bool usesDefault = Inspect(path, typeid(T), [&](const Json* token) {
        if (!token) return;
        try {
          value.emplace(token->As<T>());
        } catch (...) {
          failure = std::current_exception();
        }
      });
      if (failure) RethrowAsDamage(path, failure);
      if (!value) return usesDefault ? std::move(defaultValue) : T{};
      return std::move(*value);
    }
  }

  // What is stored at `path`, as a T. Stored data that is no T is damage to the state, which is reported.
  template <class T>
  T ReadStoredAs(const std::string& path, const Json& token) const {
    try {
      return token.As<T>();
    } catch (const StateDamageError&) {
      throw;
    } catch (const FormatError& error) {
      ThrowDamage(path, error.what());
    }
  }

  // Reports the damage, then throws it as a StateDamageError.
  [[noreturn]] void ThrowDamage(const std::string& path, std::string_view problem) const;
  // The failure of reading a T from what is stored at `path`: a FormatError is damage, as in ReadStoredAs.
  [[noreturn]] void RethrowAsDamage(const std::string& path, const std::exception_ptr& failure) const;

  // Hears of damage to the stored state before it is thrown. Whoever keeps the state stops saving it here.
  virtual void OnDamageFound(const std::string&) const {}

  template <class T>
  void Write(const std::string& path, const T& value) {
    WriteToken(path, PipeValue::Of(value));
  }

  // Nothing when the value is missing, null or no T.
  template <class T>
  std::optional<T> TryRead(const std::string& path) const {
    try {
      return IsPathExist(path) ? Read<Json>(path).As<std::optional<T>>() : std::nullopt;
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }

  template <class T>
  bool TryWrite(const std::string& path, const T& value) {
    return TryWriteToken(path, PipeValue::Of(value));
  }

  bool TryRemove(const std::string& path);

  // Answers the value that was there.
  template <class T>
  T Replace(const std::string& path, const T& value) {
    T former = TryRead<T>(path).value_or(T{});
    Write(path, value);
    return former;
  }

  // The same, and nothing when the write fails.
  template <class T>
  std::optional<T> TryReplace(const std::string& path, const T& value) {
    T former = TryRead<T>(path).value_or(T{});
    return TryWrite(path, value) ? std::optional(std::move(former)) : std::nullopt;
  }

private:
  bool TryWriteToken(const std::string& path, const PipeValue& value);
};

}  // namespace Tidewell
