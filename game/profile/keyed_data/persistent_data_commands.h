#pragma once

#include "game/core/session/session.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/state/state_model.h"

namespace Tidewell {

namespace Detail {

void AnnouncePersistentData();

}  // namespace Detail

// Reads a value that travels with the player's state; the default of T when there is none.
template <class T>
class ReadPersistentDataCommand {
public:
  explicit ReadPersistentDataCommand(std::string key) : _key(std::move(key)) {}

  Task<T> Execute(this ReadPersistentDataCommand self) {
    const Ref<IProfileService> profile = co_await Session::Service::RunAndGet<IProfileService>();
    co_return profile->GetModel<IStateModel>()->TryGetPersistentData<T>(self._key).value_or(T{});
  }

private:
  std::string _key;
};

// Stores such a value, and announces that even when it has not changed.
template <class T>
class WritePersistentDataCommand {
public:
  WritePersistentDataCommand(std::string key, T value) : _key(std::move(key)), _value(std::move(value)) {}

  Task<> Execute(this WritePersistentDataCommand self) {
    co_await UpdateModelCommand<IStateModel>([&](const Ref<IStateModel>& state) {
      state->SetPersistentData(self._key, self._value);
    }).Execute();
    Detail::AnnouncePersistentData();
  }

private:
  std::string _key;
  T _value;
};

}  // namespace Tidewell
