#include "game/services/game_services/game_service_providers.h"

#include "base/async/task_source.h"
#include "base/stored/asset_reference.h"
#include "base/text/format.h"
#include "engine/mobile/social_platform.h"
#include "game/core/log/log.h"
#include "game/core/providers/base_provider.h"
#include "game/core/session/session.h"

namespace Tidewell {

// Neither provider signs in to its platform, so nothing is mirrored.
class GooglePlayServicesProvider final : public BaseProvider, public IGooglePlayServiceProvider {
  Task<> OnRun() override { return {}; }
  bool IsUserLoggedIn() const override { return false; }
  Task<> LogIn() override { return {}; }
  void LogOut() override {}
  Task<> ShowAchievementUi() override { return {}; }
  Task<> CompleteAchievementStep(const std::string&) override { return {}; }

  AssetReference _achievementsStepsConfigReference;

  STORED(GooglePlayServicesProvider, BaseProvider, _achievementsStepsConfigReference);
};

class GameCenterProvider final : public BaseProvider, public IGameCenterProvider {
  Task<> OnRun() override { return {}; }
  bool IsUserAuthenticated() const override { return false; }
  void ShowAchievementUi() override {}
  Task<> CompleteAchievementStep(const std::string&) override { return {}; }

  Task<bool> Authenticate() override {
    Log::Info("GameCenterProvider Authenticate");
    const TaskSource<bool> answer;
    SocialPlatform::Current().Authenticate([answer](bool success) { answer.Complete(success); });
    Log::Info("GameCenterProvider Authenticate called");
    const bool success = co_await answer.GetTask();
    Log::Info(Format("Game Center authenticate result: {0}", success ? "True" : "False"));
    co_return success;
  }

  AssetReference _achievementsStepsConfigReference;

  STORED(GameCenterProvider, BaseProvider, _achievementsStepsConfigReference);
};

REGISTER_STORED(GooglePlayServicesProvider);
REGISTER_STORED(GameCenterProvider);

Task<> LogInPlayServicesCommand::Execute() const {
  return Session::Provider::Get<IGooglePlayServiceProvider>()->LogIn();
}

Task<> LogOutPlayServicesCommand::Execute() const {
  Session::Provider::Get<IGooglePlayServiceProvider>()->LogOut();
  return {};
}

}  // namespace Tidewell
