/*
 * Listens to the pause event and to the start and end of loading screens, and decides from both
 * whether to flush or to reload. _inLoadingScreen shuts the pause handler off, and _startPauseTime
 * holds the moment from which the next absence is measured.
 */
#include "engine/loop/time.h"
#include "game/core/application/application_utility.h"
#include "game/core/messages/other_messages.h"
#include "game/core/providers/base_provider.h"
#include "game/core/session/session.h"
#include "game/network/commands/reload_game_command.h"
#include "game/network/network_service.h"

namespace Tidewell {

class IMinimizeGameProvider : public virtual IDaemonProvider {};

// Saves when the game goes to the background, and reloads it after a long absence. Loading screens are left alone.
class MinimizeGameProvider final : public BaseProvider, public IMinimizeGameProvider {
  Task<> OnRun() override {
    // Set before subscribing, so that pauses are ignored until the first loading screen has ended.
    _inLoadingScreen = true;
    _subscriptions += ApplicationUtility::PauseEvent().Subscribe(this, &MinimizeGameProvider::OnPause);
    _subscriptions += Message::Other::LoadingScreen::Start::Subscribe(this, [this] { _inLoadingScreen = true; });
    _subscriptions += Message::Other::LoadingScreen::End::Subscribe(this, &MinimizeGameProvider::OnLoadingScreenEnd);
    return {};
  }

  void OnRelease() override { _subscriptions.Clear(); }

  void OnLoadingScreenEnd() {
    // Pauses during loading left no time stamp, so the measuring starts afresh here.
    _startPauseTime = Time::RealTime();
    _inLoadingScreen = false;
  }

  void OnPause(bool isPaused) {
    if (_inLoadingScreen) return;
    // Each handled event measures from the one before. Paused at 100 s and resumed at 750 s gives
    // 650 s, which reloads; resumed at 700 s gives exactly 600 s, which does not.
    const TimeSpan absence = Time::RealTime() - std::exchange(_startPauseTime, Time::RealTime());
    if (isPaused)
      Session::Service::Get<INetworkService>()->FlushNetworkData();
    else if (absence > _reloadGameTimeSeconds)
      ReloadGameCommand().Execute().Forget();
  }

  TimeSpan _reloadGameTimeSeconds = 600s;
  Subscriptions _subscriptions;
  bool _inLoadingScreen = true;
  TimeSpan _startPauseTime{};

  STORED(MinimizeGameProvider, BaseProvider, _reloadGameTimeSeconds);
};

REGISTER_STORED(MinimizeGameProvider);

}  // namespace Tidewell
