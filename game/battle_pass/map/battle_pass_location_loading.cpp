/*
 * Opens and closes the season's map and prepares its assets. Opening takes the place-loading hold,
 * runs a configured list of processes and then announces the new screen;
 * CreateBattlePassLocationProcess is the step that creates the location itself. Closing switches
 * back to the town and waits for a load to complete. The preloader works apart from these and
 * downloads the first map's prefab ahead of time.
 */
#include "game/battle_pass/map/battle_pass_location_loading.h"

#include "base/async/task_source.h"
#include "game/battle_pass/battle_pass_messages.h"
#include "game/battle_pass/map/battle_pass_location_config.h"
#include "game/battle_pass/map/i_battle_pass_location_module.h"
#include "game/core/crash/crash_keeper.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/processes/processes_config.h"
#include "game/core/session/session.h"
#include "game/location/config/location_config.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/loading/place_loads.h"
#include "game/location/switching/location_switch_commands.h"
#include "game/services/content/commands/config_commands.h"
#include "game/services/content/downloads/download_assets_dependencies_command.h"

namespace Tidewell {

REGISTER_STORED(CreateBattlePassLocationProcess);

// Does nothing if the map is already loaded, or if the player is outside the town or in a
// friend's. With no location service the friend check is passed over.
void BattlePassLocation::OpenMapFromOwnTown() {
  const auto locations = LocationUtility::Service();
  if (BattlePassLocation::IsMapLoaded() || !LocationUtility::IsInTown() || (locations && locations->IsInFriendsTown()))
    return;
  const auto module = BattlePassLocation::ActiveModule();
  // The command is a temporary and its task is not awaited; Execute takes self by value, so the
  // running coroutine has its own copy of the uid.
  if (module && module->Data()) LoadBattlePassLocationCommand(module->Data()->Id).Execute().Forget();
}

Task<> LoadBattlePassLocationCommand::Execute(this LoadBattlePassLocationCommand self) {
  // However the open ends, also when the end of the session cancels it, its hold goes with it.
  std::optional<PlaceLoads::Hold> loading = PlaceLoads::TryBegin();
  // Another load holds the place, so this one gives up before any message is sent.
  if (!loading) co_return;

  Message::Location::Transition::Publish(std::string(BATTLE_PATH_LOCATION_UID), LocationStateTransition::Load);
  {
    const auto container = CrashKeeper::CreateContainer("LoadBattlePassLocationCommand");
    // The log is set before each step, so that it names the step under way if something goes
    // wrong.
    container->SetContainerLog("LoadLocationLoadingProcessConfigCommand");
    const auto processes = co_await LoadLocationLoadingProcessConfigCommand(self._battlePassId, "manual").Execute();
    container->SetContainerLog("StartAsync");
    co_await processes->StartAsync(nullptr, container, nullptr);
    container->SetContainerLog("ReleaseLocationLoadingProcessConfigCommand");
    ReleaseLocationLoadingProcessConfigCommand(self._battlePassId).Execute().Forget();
  }
  // The hold is given up before the message, so a listener that starts another load is not refused
  // because of this one.
  loading.reset();

  if (const auto module = BattlePassLocation::ActiveModule())
    Message::BattlePass::SwitchedScreen::Publish(module->BattlePass(), BattlePassSourceType::Reward);
}

// Ends when a location has loaded, not merely when the switch command returns.
Task<> CloseBattlePassLocationCommand::Execute(this CloseBattlePassLocationCommand) {
  const std::string townUid = Global::Config::TownLocation()->Uid();
  // The handler captures a copy, which completes the same task that is awaited below.
  const TaskSource<> loaded;
  // Whichever location finishes loading first ends the wait.
  const Subscription subscription = Message::Location::Event::LoadComplete::Subscribe([loaded] { loaded.Complete(); });
  // The subscription is already in place here: the load may complete during the switch, and a
  // later subscriber would miss it and wait on.
  co_await SwitchLocationCommand{.LocationUid = townUid}.Execute();
  co_await loaded.GetTask();
}

Task<> CreateBattlePassLocationProcess::OnExecute(Ref<ProcessContext>) {
  SendLoadingMessage(false, true);
  const auto module = BattlePassLocation::ActiveModule();
  // Either a missing module or a module without a config ends the process here, without an error
  // in the log.
  const auto config = module ? module->LocationEventConfig() : nullptr;
  if (!config) co_return;

  // Looks up the map by the location's uid, not by the season's, which only appears in the error
  // text.
  const auto found = co_await TryLoadLocationConfigCommand<ILocationConfig>(config->BattlePassLocationUid()).Execute();
  if (!found.IsValid || !found.Config) {
    Log::Error("Not found battle pass " + config->BattlePassUid() + " location config!", LogTag::Default);
    co_return;
  }
  // The map is the player's own: a location that is not counts as a friend's farm, where quests do not run.
  co_await Session::Service::Get<ILocationService>()->CreateLocation(found.Config, true);
  SendLoadingMessage(true, true);
}

Task<> BattlePassPreloader::StartInternal() {
  SetStatus(PreloaderStatus::Process);
  const auto found = co_await TryLoadLocationConfigCommand<ILocationConfig>(Uid()).Execute();
  // A result marked valid can still lack a config, so both are checked.
  if (!found.IsValid || !found.Config) {
    Log::Warning("'locationConfig' not found. Preloader id:  " + Uid(), LogTag::Default);
    FinishProcess(PreloaderStatus::Failed);
    co_return;
  }
  const auto maps = found.Config->Maps();
  // Checked before maps.front() is used below, which an empty list would not allow.
  if (maps.empty()) {
    Log::Error("'startMap' not found. Preloader id:  " + Uid(), LogTag::Default);
    FinishProcess(PreloaderStatus::Failed);
    co_return;
  }
  // Without parameters no popup is assumed, and the download retries without a dialog.
  const bool showsPopup = Parameters() && Parameters()->ShowLoadingPopup;
  // Only the first map's prefab and what it depends on are fetched. The command is kept in a
  // member while it runs.
  DependenciesCommand = New<DownloadAssetsDependenciesCommand>(
      std::vector<std::string>{maps.front()->LocationPrefabReference().AssetGuid()}, nullptr,
      showsPopup ? DownloadAssetsDependenciesCommand::Type::RetryDialog
                 : DownloadAssetsDependenciesCommand::Type::Retries);
  // A download that gave up still ends the preload: the map's own process list downloads what is missing.
  co_await DependenciesCommand->Execute();
  // Cleared before the finish is reported, so that nobody told of it finds a finished download
  // still in place.
  DependenciesCommand = nullptr;
  FinishProcess(PreloaderStatus::Success);
}

}  // namespace Tidewell
