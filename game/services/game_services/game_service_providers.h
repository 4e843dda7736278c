#pragma once

#include <string>

#include "game/core/providers/i_provider.h"

// The platforms' own lists of achievements, into which the game mirrors its own.
namespace Tidewell {

class IGooglePlayServiceProvider : public LogicProviderInterface<IGooglePlayServiceProvider> {
public:
  virtual bool IsUserLoggedIn() const = 0;
  virtual Task<> LogIn() = 0;
  virtual void LogOut() = 0;
  virtual Task<> ShowAchievementUi() = 0;
  virtual Task<> CompleteAchievementStep(const std::string& stepId) = 0;
  virtual Task<> SynchronizeAchievements() = 0;
};

class IGameCenterProvider : public LogicProviderInterface<IGameCenterProvider> {
public:
  virtual bool IsUserAuthenticated() const = 0;
  virtual void ShowAchievementUi() = 0;
  virtual Task<> CompleteAchievementStep(const std::string& stepId) = 0;
  // For a host with Game Center, once the application has launched: signs the player in and, when that succeeds,
  // reports every step that the player has reached. The game itself never asks.
  virtual Task<> SignIn() = 0;
  // The same at the next launch that the session announces, and only at that one.
  virtual void SignInOnLaunch() = 0;
  // Reports each completed or closed step as done; a step that the store does not know ends the report.
  virtual Task<> SynchronizeAchievements() = 0;
};

struct LogInPlayServicesCommand {
  Task<> Execute() const;
};

struct LogOutPlayServicesCommand {
  Task<> Execute() const;
};

}  // namespace Tidewell
