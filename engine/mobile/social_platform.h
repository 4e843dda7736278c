#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/loop/engine.h"

namespace Tidewell {

// The platform's game services. No host has any; it remembers what it was told.
struct SocialPlatform final : EngineModule {
  using Callback = std::function<void(bool success)>;

  static SocialPlatform& Current() { return Engine::Module<SocialPlatform>(); }

  void Authenticate(const Callback& callback) const { callback(HasLocalUser); }

  void ReportProgress(const std::string& achievementId, double percent, const Callback& callback) {
    if (HasLocalUser) Progress[achievementId] = percent;
    callback(HasLocalUser);
  }

  bool HasLocalUser = false;
  std::map<std::string, double> Progress;
};

}  // namespace Tidewell
