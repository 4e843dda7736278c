/*
 * Runs the download of a set of keys through the resources service until it succeeds, the silent
 * tries run out or the player chooses to reload. Execute repeats Process, and Process hands a
 * failure to ProcessFailed, whose false means another round and whose exception ends the command.
 * The mode in _type is read afresh as the command goes on, so ShowDialog can switch a running
 * download between the dialog and silent tries. _progress links the service that reports to the
 * panel that shows.
 */
#include "game/services/content/downloads/download_assets_dependencies_command.h"

#include "base/async/task_source.h"
#include "base/text/format.h"
#include "engine/loop/waits.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_utility.h"
#include "game/network/commands/reload_game_command.h"
#include "game/network/errors/error_alert.h"
#include "game/services/content/downloads/downloading_view_element.h"
#include "game/services/content/i_resources_service.h"
#include "game/services/localization/packs/pack_texts.h"
#include "game/ui/framework/behaviours/ui_element_behaviour.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/popups/alerts/alert_message_popup.h"

namespace Tidewell {

// A null progress is replaced by a new one, so the panel has an event to subscribe to even when
// the caller wants no reports.
DownloadAssetsDependenciesCommand::DownloadAssetsDependenciesCommand(std::vector<std::string> keys,
                                                                     Ref<DownloadingProgress> progress, Type type)
    : _keys(std::move(keys)), _progress(progress ? std::move(progress) : New<DownloadingProgress>()), _type(type) {}

void DownloadAssetsDependenciesCommand::ShowDialog(bool showsLoadingPopup) {
  _type = showsLoadingPopup ? Type::RetryDialog : Type::Retries;
  showsLoadingPopup ? ShowProgressDialog() : HideProgressDialog();
}

Task<bool> DownloadAssetsDependenciesCommand::Execute() {
  const CancellationToken token = Session::Token();
  // Three failures use up the silent mode: the count goes 3, 2, 1, 0, with a pause after the first
  // two and false after the third. Failures in dialog mode leave the count alone.
  for (int retries = MAX_RETRIES; !co_await Process(); co_await NextFrame(token)) {
    if (_type != Type::Retries) continue;
    if (--retries < 1) co_return false;
    co_await TaskUtility::CancellationDelay(RETRY_TIMEOUT);
  }
  // A download that finished after its session was cancelled must not count as a success.
  token.ThrowIfCancelled();
  co_return true;
}

Task<bool> DownloadAssetsDependenciesCommand::Process() {
  Log::Info("[DownloadAssetsDependenciesCommand] Started...");
  if (_type == Type::RetryDialog) ShowProgressDialog();
  if (!co_await Session::Service::Get<IResourcesService>()->DownloadDependencies(_keys, _progress))
    co_return co_await ProcessFailed("server.no_connection");
  if (_type == Type::RetryDialog) HideProgressDialog();
  Log::Info("[DownloadAssetsDependenciesCommand] completed.");
  co_return true;
}

Task<bool> DownloadAssetsDependenciesCommand::ProcessFailed(std::string messageKey) {
  if (_type == Type::Retries) co_return false;
  // The panel makes way for the question; after a retry Process shows it again.
  HideProgressDialog();
  Log::Warning(Format("[{0}] Couldn't try resolve and download '{1}' dependencies!", TypeName(), _keys.size()));
  if (co_await AskToRetry(messageKey)) {
    Log::Warning("[DownloadAssetsDependenciesCommand] retry...");
    co_return false;
  }
  Log::Error("[DownloadAssetsDependenciesCommand] cancelled.");
  ReloadGameCommand().Execute().Forget();
  // The reload runs on by itself, and the exception passes through Process and Execute, so the
  // caller sees a cancellation instead of false.
  throw CancelledError();
}

Task<bool> DownloadAssetsDependenciesCommand::AskToRetry(std::string messageKey) {
  const PackTexts texts = PackTexts::OfErrorAlerts();
  // Both button actions hold a copy of this source and complete the one task awaited at the end;
  // until a button is pressed the command stays suspended.
  const TaskSource<bool> answer;
  const auto model = New<AlertMessageModel>();
  model->HeaderText = texts.Get("Assets can't be loaded");
  model->MessageText = texts.Get(messageKey);
  model->RetryOverrideText = texts.Get(ErrorAlert::RETRY_BUTTON_KEY);
  model->ReloadOverrideText = texts.Get(ErrorAlert::RELOAD_BUTTON_KEY);
  model->ShowRetry = model->ShowReload = true;
  model->RetryAction = [answer] { answer.Complete(true); };
  model->ReloadAction = [answer] { answer.Complete(false); };

  const auto view = DownloadingViewElement::Default();
  co_await ShowElementCommand({.Model = model,
                               .HashType = HashGenerationType::ByModelRef,
                               .OverrideLayer = UiElementLayer::DownloadLayer,
                               .OverrideBehaviour = view ? DeepCopy(view->AlertPopupBehaviour()) : nullptr})
      .Execute();
  co_return co_await answer.GetTask();
}

void DownloadAssetsDependenciesCommand::ShowProgressDialog() const {
  if (const auto view = DownloadingViewElement::Default()) view->Show(_progress);
}

void DownloadAssetsDependenciesCommand::HideProgressDialog() {
  if (const auto view = DownloadingViewElement::Default()) view->Hide();
}

}  // namespace Tidewell
