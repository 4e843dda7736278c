/*
 * Shows the loading screen, runs the observed processes one after another and hides the screen
 * once the shown percentage is full. The processes report to one ProcessesProgress, whose changes
 * set a target in ShownPercentage; the late frame event moves the shown value towards it, and the
 * screen is updated when the rounded value changes. OnExecute sets the session context and handles
 * failure around RunUnderScreen, which orders the screen, the messages and the camera.
 */
#include "base/math/scalar.h"
#include "base/text/format.h"
#include "engine/loop/time.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "game/core/application/application_utility.h"
#include "game/core/collections/lists.h"
#include "game/core/global/global_constants.h"
#include "game/core/messages/other_messages.h"
#include "game/core/processes/base_process.h"
#include "game/core/processes/process_context.h"
#include "game/core/processes/processes_progress.h"
#include "game/core/session/session.h"
#include "game/location/camera/camera_service.h"
#include "game/location/camera/i_camera_controller.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/network/errors/global_error_handler.h"
#include "game/services/content/commands/asset_references.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/popups/loading/game_loading_ui.h"

namespace Tidewell {

namespace {

// The percentage on the loading screen, which glides towards that of the processes and never goes back.
class ShownPercentage final : public virtual Object {
public:
  // This is the share of the remaining gap covered in a second, while LERP_FACTOR_FAST is in
  // percentage points a second: at 400, a bar at 0 is full after about 0.25 s.
  static constexpr float LERP_FACTOR = 2;
  static constexpr float LERP_FACTOR_FAST = 400;
  static constexpr float MAX_PROGRESS = 100;

  float Value() const { return _progressLerped; }
  bool IsCompleted() const { return _progressLerped >= MAX_PROGRESS; }
  // Moves the target only. IsCompleted turns true later, when Glide has brought the shown value to
  // 100.
  void Finish() { _progress = MAX_PROGRESS; }

  void OnProgressValueChanged(float fraction) {
    // The target never falls: at 60, a fraction of 0.45 leaves 60 and 0.7 gives 70. The test for
    // the last point reads the old target, so 99.5 becomes 100 only at the next call.
    _progress = MAX_PROGRESS - _progress <= 1 ? MAX_PROGRESS : std::max(_progress, fraction * MAX_PROGRESS);
  }

  void Glide() {
    const int before = RoundToInt(_progressLerped);
    // The interpolation closes a part of the gap each frame and slows as it nears the target: at
    // 0.1 s a frame and a target of 50, 0 becomes 10 and then 18. The last stretch is linear and
    // capped, so that the value lands on exactly 100, which IsCompleted needs.
    if (_progress >= MAX_PROGRESS)
      _progressLerped = std::min(_progressLerped + Time::DeltaTime() * LERP_FACTOR_FAST, MAX_PROGRESS);
    else
      _progressLerped = Lerp(_progressLerped, _progress, Time::DeltaTime() * LERP_FACTOR);
    // From 10.1 to 10.3 nothing is raised; from 10.4 to 10.6 the rounded value changes and the
    // event fires.
    if (RoundToInt(_progressLerped) != before) WholePercentChanged.Invoke();
  }

  Event<> WholePercentChanged;

private:
  float _progress = 0;
  float _progressLerped = 0;
};

}  // namespace

// Runs its processes under the loading screen. After a failure the screen stays, behind an alert that offers a reload.
class ContentCatalogLoadingScreenProcess final : public BaseProcess,
                                                 public IMultipleMemberHolder,
                                                 public IAssetsHolder {
  std::vector<Ref<Object>> GetAllMembers() const override {
    return {_observedProcesses.begin(), _observedProcesses.end()};
  }

  std::vector<AssetUid> GetAssets() const override {
    std::vector<AssetUid> assets =
        ValidAssets({_loadingUiTemplate, _backgroundReference, _fallbackBackgroundReference});
    AddRange(assets, AssetsOf(_observedProcesses));
    return assets;
  }

  Task<> OnExecute(Ref<ProcessContext> context) override {
    Session::SetContext(context ? context->GetContext() : nullptr);
    const CancellationToken session = Session::Token();
    try {
      co_await RunUnderScreen(context);
    } catch (const CancelledError&) {
      // Cancellation passes on without an alert, so this handler has to stand before the general
      // one.
      throw;
    } catch (const std::exception& error) {
      // The alert is not awaited, as a catch block may not contain co_await. With or without it,
      // the error is thrown on and the task fails.
      if (!session.IsCancelled() && !_callerHandlesFailure)
        GlobalErrorHandler::HandleError("Error", Format("Process: {0}\n\n{1}", TypeName(), error.what()),
                                        ErrorHandlingLevel::Critical)
            .Forget();
      throw;
    }
  }

  Task<> RunUnderScreen(Ref<ProcessContext> context) {
    const auto camera = Session::Service::Get<ICameraService>()->Container()->GetCameraController();
    if (camera) camera->Unsubscribe();
    const TimeSpan start = Time::RealTime();
    const auto percentage = New<ShownPercentage>();
    const Ref<GameLoadingUIModel> screen = co_await ShowScreen(percentage);
    Message::Other::LoadingScreen::Start::Publish();
    if (camera) camera->Subscribe();

    if (_callerHandlesFailure) {
      // The caller leads on from a failure, so the screen goes with it.
      const auto run = RunObserved(context, percentage, screen);
      // Waiting for the run to settle, instead of awaiting it directly, leaves room to hide the
      // screen before Result throws the failure on. A cancelled run skips that step.
      co_await run.Settled();
      if (!run.IsSucceeded() && !run.IsCancelled()) {
        Message::Other::LoadingScreen::End::Publish();
        HideElementCommand(screen).Execute().Forget();
      }
      run.Result();
    } else {
      // A failure here throws past the hiding below, which is why the screen stays.
      co_await RunObserved(context, percentage, screen);
    }

    Message::Other::LoadingScreen::End::Publish();
    HideElementCommand(screen).Execute().Forget();
    // The time runs from before the screen was shown until the bar was full, so it is longer than
    // the processes' own work.
    Message::Location::Loaded::Publish(TotalMilliseconds(Time::RealTime() - start));
    co_await ReleaseAssetCommand(_loadingUiTemplate).Execute();
  }

  Task<Ref<GameLoadingUIModel>> ShowScreen(Ref<ShownPercentage> percentage) {
    const auto model = New<GameLoadingUIModel>();
    model->BackgroundTemplate = co_await Load<SceneObject>(_backgroundReference, Global::MANUAL_RELEASE_TRIGGER);
    model->GetProgress = Bind(percentage, &ShownPercentage::Value);
    model->GetInfoMessage = [] { return std::string(); };
    model->IsCompleted = Bind(percentage, &ShownPercentage::IsCompleted);
    co_await ShowElementCommand(model, true, _loadingUiTemplate, UiElementLayer::Default, nullptr,
                                Global::MANUAL_RELEASE_TRIGGER)
        .Execute();
    co_return model;
  }

  Task<> RunObserved(Ref<ProcessContext> context, Ref<ShownPercentage> percentage, Ref<GameLoadingUIModel> screen) {
    const auto progress = New<ProcessesProgress>();
    // All processes are registered before the first one runs, so that the progress covers the
    // whole list from the start.
    for (const auto& process : _observedProcesses) process->RegisterProcessesProgress(progress);
    // Held until the function ends, because the wait below needs Glide to go on being called.
    Subscriptions following;
    following += progress->ProgressValueChangedEvent.Subscribe(percentage, &ShownPercentage::OnProgressValueChanged);
    following += ApplicationUtility::LateFrameEvent().Subscribe(percentage, &ShownPercentage::Glide);
    following += percentage->WholePercentChanged.Subscribe(screen, &GameLoadingUIModel::UpdateModel);

    // The order of the list is the order of the run, and a failure leaves the later processes
    // unstarted.
    for (const auto& process : _observedProcesses) co_await process->Execute(context);
    // If the reported progress stopped at 80, the shown value could not reach 100 and the wait
    // would not complete without this.
    percentage->Finish();
    co_await WaitUntil([percentage] { return percentage->IsCompleted(); }, Session::Token());
  }

  AssetReference _loadingUiTemplate;
  AssetReference _backgroundReference;
  AssetReference _fallbackBackgroundReference;
  std::vector<Ref<IProcess>> _observedProcesses;
  bool _callerHandlesFailure = false;  // A list whose failure its caller handles raises no alert of its own.

  STORED(ContentCatalogLoadingScreenProcess, BaseProcess, _loadingUiTemplate, _backgroundReference,
         _fallbackBackgroundReference, _observedProcesses, _callerHandlesFailure);
};

REGISTER_STORED(ContentCatalogLoadingScreenProcess);

}  // namespace Tidewell
