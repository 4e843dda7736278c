/*
 * Runs one preload as a coroutine that finds the location's config, loads and activates its
 * catalogue and downloads what the keys need. Start launches or resumes it, Pause leaves a source
 * for the next CheckPause to wait on, and FinishProcess settles the status and ends Result. The
 * complete event follows on success and failure, but not when the session's end cancels the work.
 */
#include "game/services/content/preloading/base_preloader.h"

#include "base/diagnostics/errors.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/location/config/location_config.h"
#include "game/services/content/commands/config_commands.h"
#include "game/services/content/downloads/download_assets_dependencies_command.h"
#include "game/services/content/i_resources_service.h"

namespace Tidewell {

void BasePreloader::Start() {
  switch (_status) {
    case PreloaderStatus::None: {
      // Both callbacks hold this reference, so the preloader lives until its work has ended.
      const Ref<BasePreloader> self(this);
      // The work ends with the session.
      Await(
          StartInternal().WithToken(Session::Token()), [self] { self->_completeEvent.Invoke(self); },
          [self](std::exception_ptr failure) {
            // The end of the session cancels the work: nothing to report then.
            if (IsCancellation(failure)) return;
            // Skipped when the outcome is already settled, so that the result is not completed
            // twice.
            if (!self->_isDone) self->FinishProcess(PreloaderStatus::Failed, MessageOf(failure));
            self->_completeEvent.Invoke(self);
          });
      return;
    }
    case PreloaderStatus::Paused:
      Resume();
      return;
    case PreloaderStatus::Process:
    case PreloaderStatus::Failed:
    case PreloaderStatus::Success:
      return;
  }
  throw std::out_of_range("Unknown preloader status");
}

void BasePreloader::Resume() {
  if (!_pauseSource) {
    Log::Error("Not found _pause source for preloader: " + _uid, LogTag::Default);
    return;
  }
  _status = PreloaderStatus::Process;
  // The source is taken out first, so work that goes on at once inside Complete finds no pause and
  // can be paused again.
  std::exchange(_pauseSource, std::nullopt)->Complete();
}

// Interrupts nothing by itself: a download under way runs on and may even finish, which turns the
// status from Paused to Success.
void BasePreloader::Pause() {
  if (_status != PreloaderStatus::Process) return;
  _status = PreloaderStatus::Paused;
  _pauseSource.emplace();
}

Task<> BasePreloader::CheckPause() const {
  if (_pauseSource) return _pauseSource->GetTask();
  return {};
}

void BasePreloader::UpdateParameters(Ref<PreloaderParameters> parameters) {
  _parameters = std::move(parameters);
  // Reaches a download that is already running; before that, StartInternal reads the latest
  // parameters when it makes the command.
  if (DependenciesCommand && _parameters) DependenciesCommand->ShowDialog(_parameters->ShowLoadingPopup);
}

void BasePreloader::FinishProcess(PreloaderStatus status, const std::string& exceptionMessage) {
  _isDone = true;
  _status = status;
  if (status == PreloaderStatus::Failed && !exceptionMessage.empty()) Log::Error(exceptionMessage, LogTag::Default);
  // Completes after a failure too, so whoever waits on Result must look at Status to tell the
  // outcomes apart.
  _processSource.Complete();
}

Task<> BasePreloader::StartInternal() {
  const Ref<BasePreloader> self(this);
  _status = PreloaderStatus::Process;
  co_await CheckPause();
  const auto found = co_await TryLoadLocationConfigCommand<ILocationConfig>(_uid).Execute();
  if (!found.IsValid) throw NotFoundError("'locationConfig' not found. Preloader id:  " + _uid);
  const auto resources = Session::Service::Get<IResourcesService>();
  co_await resources->LoadCatalog(_uid, CatalogsType::Duplicate);
  co_await CheckPause();
  if (!co_await resources->ActivateCatalog(_uid, CatalogsType::Duplicate))
    throw NotFoundError("'locatorContainer' not found. Preloader id:  " + _uid);
  const auto keys = resources->GetKeysForPreload(_uid, CatalogsType::Duplicate);
  DependenciesCommand = New<DownloadAssetsDependenciesCommand>(
      keys, nullptr,
      _parameters && _parameters->ShowLoadingPopup ? DownloadAssetsDependenciesCommand::Type::RetryDialog
                                                   : DownloadAssetsDependenciesCommand::Type::Retries);
  // A download that gave up in silence still ends the preload: the location's entry asks again, with its dialog.
  co_await DependenciesCommand->Execute();
  // Cleared so that later parameters don't reach a command that has ended.
  DependenciesCommand = nullptr;
  FinishProcess(PreloaderStatus::Success);
}

}  // namespace Tidewell
