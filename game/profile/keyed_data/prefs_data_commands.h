#pragma once

#include "base/async/task.h"
#include "base/json/json.h"
#include "engine/storage/preferences.h"
#include "game/core/log/log.h"

namespace Tidewell {

// Reads a value that stays on the device; the default of T when there is none, or it cannot be read.
template <class T>
class ReadPrefsDataCommand {
public:
  explicit ReadPrefsDataCommand(std::string key) : _key(std::move(key)) {}

  Task<T> Execute(this ReadPrefsDataCommand self) {
    try {
      if (Preferences::HasKey(self._key)) co_return Parse(Preferences::GetString(self._key));
    } catch (const std::exception& error) {
      Log::Exception(error);
    }
    co_return T{};
  }

private:
  // A text is stored without quotes.
  static T Parse(const std::string& text) {
    if constexpr (std::same_as<T, std::string>)
      return text;
    else
      return Json::Parse(text).As<T>();
  }

  std::string _key;
};

template <class T>
class WritePrefsDataCommand {
public:
  WritePrefsDataCommand(std::string key, T value) : _key(std::move(key)), _value(std::move(value)) {}

  Task<> Execute(this WritePrefsDataCommand self) {
    const Json token = Json::From(self._value);
    Preferences::SetString(self._key, token.IsString() ? token.String() : token.ToText());
    co_return;
  }

private:
  std::string _key;
  T _value;
};

class ClearPrefsDataCommand {
public:
  explicit ClearPrefsDataCommand(std::string key) : _key(std::move(key)) {}

  Task<> Execute() const {
    Preferences::DeleteKey(_key);
    return {};
  }

private:
  std::string _key;
};

}  // namespace Tidewell
