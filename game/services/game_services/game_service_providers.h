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
};

class IGameCenterProvider : public LogicProviderInterface<IGameCenterProvider> {
public:
  virtual bool IsUserAuthenticated() const = 0;
  virtual Task<bool> Authenticate() = 0;  // For a host with Game Center; the game never asks.
  virtual void ShowAchievementUi() = 0;
  virtual Task<> CompleteAchievementStep(const std::string& stepId) = 0;
};

struct LogInPlayServicesCommand {
  Task<> Execute() const;
};

struct LogOutPlayServicesCommand {
  Task<> Execute() const;
};

}  // namespace Tidewell
