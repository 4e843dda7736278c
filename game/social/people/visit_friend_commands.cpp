/*
 * Opens another player's farm and goes back to the own town when that fails. VisitFriendCommand
 * waits for LoadFriendLocationCommand and announces the visit only if it returns true. That
 * command takes the hold on place loads, puts the player's id in static state and then runs the
 * configured processes. Success publishes the end of the migration; a failure is logged, frees the
 * hold and leads through ReturnHome, while a cancellation passes on to the caller.
 */
#include "game/social/people/visit_friend_commands.h"

#include "base/diagnostics/errors.h"
#include "engine/loop/waits.h"
#include "game/core/crash/crash_keeper.h"
#include "game/core/crash/recursion_safeguard.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/processes/processes_config.h"
#include "game/core/session/session.h"
#include "game/location/config/location_config.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/loading/i_location_loading_handler.h"
#include "game/location/loading/location_loading_commands.h"
#include "game/location/loading/place_loads.h"
#include "game/profile/service/player_profile_provider.h"
#include "game/social/people/i_people_service.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/popups/confirmations/confirm_dialog_popup.h"
#include "game/ui/popups/loading/game_loading_ui.h"

namespace Tidewell {
namespace {

// The way home after a farm that could not be opened. The visit may have made the town's location already, so the
// town's own check would find the player at home.
Task<> ReturnHome() {
  const auto [started, loading] = co_await LoadLocationCommand(Global::Config::TownLocation()->Uid()).Execute();
  // With no started load there is nothing to wait for, and the message still follows.
  if (started && loading) co_await loading->WaitCompletion();
  // The message belongs to the own farm, so it waits until the farm can be seen.
  co_await WaitUntil([] { return !LoadingScreenShows(); }, Session::Token());
  const auto message = New<ConfirmDialogPopupModel>();
  message->HeaderTextKey = "visit.failed.title";
  message->MessageTextKey = "visit.failed.text";
  message->CancelButtonDisable = true;
  // Not awaited, so the visit's task can end while the popup is still open.
  ShowElementCommand(message, false).Execute().Forget();
}

}  // namespace

VisitFriendCommand::VisitFriendCommand(std::string userId)
    : _userId(std::move(userId)), _peopleService(Session::Service::TryGet<IPeopleService>()) {}

// `self` is taken by value: the coroutine keeps its own copy, so the command it was called on may
// be a temporary.
Task<> VisitFriendCommand::Execute(this VisitFriendCommand self) {
  if (!co_await LoadFriendLocationCommand(self._userId).Execute()) co_return;
  Message::Other::Event::Publish("TutorEvent.USER_TOWN_VISITED");
}

LoadFriendLocationCommand::LoadFriendLocationCommand(std::string userId) : _userId(std::move(userId)) {}

Task<bool> LoadFriendLocationCommand::Execute(this LoadFriendLocationCommand self) {
  std::optional<PlaceLoads::Hold> loading = PlaceLoads::TryBegin();
  if (!loading) {
    Log::Warning("[LoadFriendLocationCommand] A visit to " + self._userId + " waits for no other load: ignored");
    co_return false;
  }

  const auto container = CrashKeeper::CreateContainer("LoadFriendLocationCommand");
  // Set before the processes start, because they are not handed the player's id.
  PlayerProfileProvider::UserToGetState = self._userId;
  const std::string townUid = Global::Config::TownLocation()->Uid();
  container->SetContainerLog("LoadUserLocationProcessesConfig");
  // A farm that fails leaves its providers' starts marked; the next visit starts them anew.
  const RecursionSafeguard::Marks marks = RecursionSafeguard::Current();
  // C++ allows no co_await inside a catch handler, so the handler only sets this flag and the way
  // home runs after it.
  bool failed = false;
  try {
    const auto processes = co_await Global::Config::LoadUserLocationProcessesConfig();
    co_await processes->StartAsync(nullptr, container, nullptr);
  } catch (const CancelledError&) {
    // Caught ahead of the general handler, so a cancelled visit is not logged as a failed farm and
    // starts no way home.
    throw;
  } catch (const std::exception& error) {
    Log::Warning(std::string("[LoadFriendLocationCommand] The farm of ") + self._userId +
                 " could not be opened: " + error.what());
    failed = true;
    RecursionSafeguard::Restore(marks);
  }
  if (failed) {
    // Given up first, because ReturnHome starts a place load of its own.
    loading.reset();
    co_await ReturnHome();
    co_return false;
  }
  Message::Location::Migration::Finished::Publish(townUid, self._userId);
  co_return true;
}

}  // namespace Tidewell
