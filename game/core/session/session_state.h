#pragma once

#include <optional>

#include "engine/loop/engine.h"
#include "game/core/session/session.h"

namespace Tidewell {

class GameLoadingAnalyticsModule;
class ProcessesConfig;

// What stands behind Session. Only the token and the resources outlive a release.
struct SessionState final : EngineModule {
  static SessionState& Current() { return Engine::Module<SessionState>(); }

  void Stop() override { Session::Shutdown(); }

  Session::Resources BasicResources;
  CancellationSource Cancellation;
  Ref<ServiceLocator> Locator;
  Ref<Context> CurrentContext;
  Ref<ProcessesConfig> ReleaseGameConfig;
  Ref<GameLoadingAnalyticsModule> LoadingAnalytics;
  bool IsReleasing = false;
};

}  // namespace Tidewell
