#pragma once

#include <functional>

#include "game/profile/service/i_profile_service.h"

namespace Tidewell {

class ILocationModel;

// Changes the player's model that is a T: `UpdateModelCommand<IStateModel>([](auto state) { ... }).Execute()`. An
// update that returns no task has been applied when Execute returns. A missing model fails the command.
template <class T>
class UpdateModelCommand {
public:
  template <class Update>
    requires(!std::same_as<Update, UpdateModelCommand>)
  explicit UpdateModelCommand(Update update) {
    if constexpr (requires(Ref<T> model) { update(model).IsDone(); })
      _onUpdateAsync = std::move(update);
    else
      _onUpdate = std::move(update);
  }

  Task<> Execute(this UpdateModelCommand self) {
    const Ref<T> model = ProfileServiceUtility::GetModel<T>();
    if (!model) throw NotFoundError("The profile has no " + TypeNameOf<T>());
    if (self._onUpdate) self._onUpdate(model);
    if (self._onUpdateAsync) co_await self._onUpdateAsync(model);
  }

private:
  std::function<void(Ref<T>)> _onUpdate;
  std::function<Task<>(Ref<T>)> _onUpdateAsync;
};

// Changes a location model that the caller holds already.
class UpdateLocationModelCommand {
public:
  UpdateLocationModelCommand(Ref<ILocationModel> model, std::function<void(Ref<ILocationModel>)> onUpdate)
      : _model(std::move(model)), _onUpdate(std::move(onUpdate)) {}

  Task<> Execute(this UpdateLocationModelCommand self);

private:
  Ref<ILocationModel> _model;
  std::function<void(Ref<ILocationModel>)> _onUpdate;
};

}  // namespace Tidewell
