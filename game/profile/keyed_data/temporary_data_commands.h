#pragma once

#include "base/async/task.h"
#include "game/core/session/session_info_container.h"

namespace Tidewell {

// Reads a value that lasts as long as the program runs; the default of T when there is none of that type.
template <class T>
class ReadTemporaryDataCommand {
public:
  explicit ReadTemporaryDataCommand(std::string key) : _key(std::move(key)) {}

  Task<T> Execute() const {
    return Task<T>::FromResult(SessionInfoContainer::Current().TryGetValue<T>(_key).value_or(T{}));
  }

private:
  std::string _key;
};

template <class T>
class WriteTemporaryDataCommand {
public:
  WriteTemporaryDataCommand(std::string key, T value) : _key(std::move(key)), _value(std::move(value)) {}

  Task<> Execute() const {
    SessionInfoContainer::Current().SetValue(_key, _value);
    return {};
  }

private:
  std::string _key;
  T _value;
};

}  // namespace Tidewell
