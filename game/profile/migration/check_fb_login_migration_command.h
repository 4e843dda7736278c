#pragma once

#include "base/async/task.h"

namespace Tidewell {

class IStateModel;

// Logs the device out of Facebook when the state belongs to another network, and then ends as cancelled.
class CheckFbLoginMigrationCommand {
public:
  explicit CheckFbLoginMigrationCommand(Ref<IStateModel> stateModel) : _stateModel(std::move(stateModel)) {}

  Task<> Execute(this CheckFbLoginMigrationCommand self);

private:
  // In the preferences from the logout until the player has been offered to connect again.
  static constexpr char LoggedOutKey[] = "CheckFbLoginMigrationCommand";

  Ref<IStateModel> _stateModel;
};

}  // namespace Tidewell
