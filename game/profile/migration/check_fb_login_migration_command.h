#pragma once

#include "base/async/task.h"

namespace Tidewell {

class IStateModel;

// Logs the device out of the social network when the state belongs to another network, and then ends as cancelled;
// the next launch's first entry into the town offers to connect again, once.
class CheckFbLoginMigrationCommand {
public:
  explicit CheckFbLoginMigrationCommand(Ref<IStateModel> stateModel) : _stateModel(std::move(stateModel)) {}

  Task<> Execute(this CheckFbLoginMigrationCommand self);

private:
  static void WaitForTown();
  static void ShowReconnectDialog();

  // In the preferences from the logout until the player has been offered to connect again.
  static constexpr char LoggedOutKey[] = "CheckFbLoginMigrationCommand";

  Ref<IStateModel> _stateModel;
};

// Hands an Apple id that a legacy farm still carries to the Sign in with Apple service, which binds it to the
// current player, and then clears it from the farm. No flow runs it yet.
class CheckAppleSignInMigrationCommand {
public:
  explicit CheckAppleSignInMigrationCommand(Ref<IStateModel> stateModel) : _stateModel(std::move(stateModel)) {}

  Task<> Execute(this CheckAppleSignInMigrationCommand self);

private:
  Ref<IStateModel> _stateModel;
};

}  // namespace Tidewell
