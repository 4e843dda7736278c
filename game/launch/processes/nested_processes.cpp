/*
 * Runs nested lists of processes in three ways: held directly, loaded for the occasion, or started
 * in the background and awaited later. The background pair meets through a completion source that
 * the shared ProcessContext keeps under a tracking label. The starting process must run before the
 * awaiting one, which otherwise finds no source and goes straight on. The nested lists receive the
 * same context as their parent.
 */
#include "game/core/crash/crash_keeper.h"
#include "game/core/global/global_constants.h"
#include "game/core/messages/other_messages.h"
#include "game/core/processes/process_context.h"
#include "game/core/processes/processes_config.h"
#include "game/services/content/commands/asset_references.h"

// The processes that run another list as one step of their own.
namespace Tidewell {

// Runs a list that it holds; each of that list's processes counts in the loading progress by itself.
class DirectExecuteProcessesConfigProcess final : public BaseProcess {
  void OnRegisterProcessesProgress() override { _processesConfig->RegisterProcessesProgress(GetProcessesProgress()); }

  Task<> OnExecute(Ref<ProcessContext> context) override {
    co_await _processesConfig->StartAsync(context, CrashKeeper::CreateContainer("DirectExecuteProcessesConfigProcess"));
  }

  Ref<ProcessesConfig> _processesConfig;

  STORED(DirectExecuteProcessesConfigProcess, BaseProcess, _processesConfig);
};

// Loads a list when its turn comes, and runs it.
class ExecuteProcessesConfigProcess final : public BaseProcess, public IAssetsHolder {
  std::vector<AssetUid> GetAssets() const override {
    // An unset reference yields no assets, so callers never receive a uid made from an invalid
    // one.
    if (!AssetReferenceIsValid(_processesConfig)) return {};
    return {AssetUid(_processesConfig)};
  }

  Task<> OnExecute(Ref<ProcessContext> context) override {
    const auto crashKeeper = CrashKeeper::CreateContainer("ExecuteProcessesConfigProcess");
    // Notes the load in the crash log, under the same container that the list then runs with.
    crashKeeper->SetContainerLog("LoadAssetCommand");
    const Ref<Object> asset =
        co_await LoadAssetCommand(_processesConfig, ErrorHandlingLevel::Medium, Global::MANUAL_RELEASE_TRIGGER)
            .Execute();
    co_await Cast<ProcessesConfig>(asset)->StartAsync(context, crashKeeper);
    // The load used the manual trigger, so the release is done here. It waits for the run to
    // finish, because the list comes from this very asset.
    co_await ReleaseAssetCommand(_processesConfig).Execute();
  }

  AssetReference _processesConfig;

  STORED(ExecuteProcessesConfigProcess, BaseProcess, _processesConfig);
};

// Starts a list and goes on; an AwaitProcessesConfigExecutionProcess with the same label waits for it later.
class ExecuteProcessesConfigAsyncProcess final : public BaseProcess, public IAssetsHolder {
  std::vector<AssetUid> GetAssets() const override { return AssetsOf(std::vector{_processesConfig}); }

  Task<> OnExecute(Ref<ProcessContext> context) override {
    const TaskSource<> completion;
    // Registered before the list starts, so the awaiting process finds the source even when the
    // list finishes at once.
    context->AddCompletionSource(_trackingLabel, completion);

    const std::string step = TypeName() + "_" + _processesConfig->Uid();
    // This message and the one after the start enclose only the launching of the list, not its
    // whole run.
    Message::Other::GameLoadingStep::Publish(step, Name(), false);
    const Task<> run =
        _processesConfig->StartAsync(context, CrashKeeper::CreateContainer("ExecuteProcessesConfigAsyncProcess"));
    run.Forget();
    // Passes the outcome on, so that a failure in the background reaches whoever waits on the
    // label. The lambda copies both handles, since the locals are gone once OnExecute returns.
    run.WhenDone([run, completion] { run.Failure() ? completion.Fail(run.Failure()) : completion.Complete(); });
    Message::Other::GameLoadingStep::Publish(step, Name(), true);
    co_return;
  }

  std::string _trackingLabel;
  Ref<ProcessesConfig> _processesConfig;

  STORED(ExecuteProcessesConfigAsyncProcess, BaseProcess, _trackingLabel, _processesConfig);
};

class AwaitProcessesConfigExecutionProcess final : public BaseProcess {
  Task<> OnExecute(Ref<ProcessContext> context) override {
    SendLoadingMessage(false, true);
    const auto completion = context->TryGetCompletionSource(_trackingLabel);
    // No source under this label means that no list was started with it, so there is nothing to
    // wait for.
    if (!completion) co_return;
    // A failure of the background list surfaces here, and not at the step that started it.
    co_await completion->GetTask();
    SendLoadingMessage(true, true);
  }

  std::string _trackingLabel;

  STORED(AwaitProcessesConfigExecutionProcess, BaseProcess, _trackingLabel);
};

REGISTER_STORED(DirectExecuteProcessesConfigProcess);
REGISTER_STORED(ExecuteProcessesConfigProcess);
REGISTER_STORED(ExecuteProcessesConfigAsyncProcess);
REGISTER_STORED(AwaitProcessesConfigExecutionProcess);

}  // namespace Tidewell
