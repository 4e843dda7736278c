/*
 * Connects the game's achievements with the platforms' own. GooglePlayServicesProvider does
 * nothing on every call and reports no login. GameCenterProvider does its work in SignIn, called
 * directly or through the launch message that SignInOnLaunch waits for: Authenticate asks the
 * platform, and on success SynchronizeAchievements loads the table of store identifiers and sends
 * each reached step through Report. Completing a single step does nothing in either provider.
 */
#include "game/services/game_services/game_service_providers.h"

#include "base/async/task_source.h"
#include "base/stored/asset_reference.h"
#include "base/text/format.h"
#include "engine/mobile/social_platform.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/providers/base_provider.h"
#include "game/core/session/session.h"
#include "game/narrative/achievements/i_achievement.h"
#include "game/narrative/achievements/i_achievement_service.h"
#include "game/services/content/commands/load_commands.h"

namespace Tidewell {

// Neither provider signs in to its platform, so nothing is mirrored.
class GooglePlayServicesProvider final : public BaseProvider, public IGooglePlayServiceProvider {
  Task<> OnRun() override { return {}; }
  bool IsUserLoggedIn() const override { return false; }
  Task<> LogIn() override { return {}; }
  void LogOut() override {}
  Task<> ShowAchievementUi() override { return {}; }
  Task<> CompleteAchievementStep(const std::string&) override { return {}; }
  Task<> SynchronizeAchievements() override { return {}; }

  AssetReference _achievementsStepsConfigReference;

  STORED(GooglePlayServicesProvider, BaseProvider, _achievementsStepsConfigReference);
};

class GameCenterProvider final : public BaseProvider, public IGameCenterProvider {
  Task<> OnRun() override { return {}; }
  bool IsUserAuthenticated() const override { return false; }
  void ShowAchievementUi() override {}
  Task<> CompleteAchievementStep(const std::string&) override { return {}; }

  // The launch handler captures this, so the subscription must end before the provider goes away.
  void OnRelease() override { _applicationLaunched.Reset(); }

  // A refused sign-in skips the report. The reset comes last and ends the launch subscription, so
  // a later launch message does not sign in again.
  Task<> SignIn() override {
    if (co_await Authenticate()) co_await SynchronizeAchievements();
    _applicationLaunched.Reset();
  }

  void SignInOnLaunch() override {
    _applicationLaunched = Message::Other::ApplicationLaunched::Subscribe(this, [this] {
      Log::Info("GameCenterProvider OnMessage");
      SignIn().Forget();
    });
  }

  Task<> SynchronizeAchievements() override {
    // The config is kept after the first load, so later calls go straight to the steps.
    if (!_achievementStepsConfig)
      _achievementStepsConfig = co_await LoadConfigCommand<IGooglePlayAchievementStepsConfig>(
                                    _achievementsStepsConfigReference, ReleaseTrigger())
                                    .Execute();
    const auto achievements = Session::Service::TryGet<IAchievementService>();
    if (!achievements) co_return;
    for (const auto& achievement : achievements->Achievements())
      for (const auto& step : achievement->AchievementSteps())
        if (step->GetAchievementStepState() != AchievementStepState::Idle)
          Report(step->AppleUid(), _achievementStepsConfig->GetStoreAchievementUid(step->AppleUid()));
  }

  // The caller looks up storeUid outside this try, so an exception from the lookup ends the whole
  // loop, while one from ReportProgress is logged and the next step follows.
  static void Report(const std::string& stepUid, const std::string& storeUid) {
    try {
      // The strings are captured by copy because the answer may arrive after Report has returned;
      // SynchronizeAchievements does not wait for it.
      SocialPlatform::Current().ReportProgress(storeUid, 100, [stepUid, storeUid](bool success) {
        if (success)
          Log::Info("GameCenterProvider success sync achievement: " + storeUid);
        else
          Log::Warning("GameCenterProvider error when set achievement progress. Id: " + stepUid +
                       "; StoreUid: " + storeUid);
      });
    } catch (const std::exception& error) {
      Log::Error(Format("{0} error when set achievement progress. Id: {1}; StoreUid: {2}; Error: {3}",
                        "GameCenterProvider", stepUid, storeUid, error.what()));
    }
  }

  // Turns the platform's callback into a task: the coroutine waits at co_await until the callback,
  // which holds its own copy of answer, completes it. A refusal comes back as false.
  Task<bool> Authenticate() {
    Log::Info("GameCenterProvider Authenticate");
    const TaskSource<bool> answer;
    SocialPlatform::Current().Authenticate([answer](bool success) { answer.Complete(success); });
    Log::Info("GameCenterProvider Authenticate called");
    const bool success = co_await answer.GetTask();
    Log::Info(Format("Game Center authenticate result: {0}", success ? "True" : "False"));
    co_return success;
  }

  AssetReference _achievementsStepsConfigReference;
  Ref<IGooglePlayAchievementStepsConfig> _achievementStepsConfig;  // Loaded at the first report.
  Subscription _applicationLaunched;

  STORED(GameCenterProvider, BaseProvider, _achievementsStepsConfigReference);
};

REGISTER_STORED(GooglePlayServicesProvider);
REGISTER_STORED(GameCenterProvider);

Task<> LogInPlayServicesCommand::Execute() const {
  return Session::Provider::Get<IGooglePlayServiceProvider>()->LogIn();
}

// LogOut has no task of its own, so a finished one is returned.
Task<> LogOutPlayServicesCommand::Execute() const {
  Session::Provider::Get<IGooglePlayServiceProvider>()->LogOut();
  return {};
}

}  // namespace Tidewell
