#include "game/network/commands/reload_game_command.h"

#include "engine/device/platform.h"
#include "engine/loop/time.h"
#include "engine/loop/waits.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/network/network_service.h"
#include "game/network/state/state_request_builder.h"
#include "game/services/native/quit_command.h"

namespace Tidewell {

namespace {

// The changes of the state that this session has not sent yet go out before the next session reads it, as they do when
// the game closes; a server that does not take them holds the reload up for three seconds at most.
Task<> SendPendingChanges() {
  const auto network = Session::Service::TryGet<INetworkService>();
  if (!network) co_return;
  const TimeSpan giveUp = Time::RealTime() + 3s;
  network->FlushStateWrites();
  while (network->HasPendingWrites() && Time::RealTime() < giveUp) {
    co_await NextFrame();
    network->FlushStateWrites();
  }
}

}  // namespace

Task<> ReloadGameCommand::Execute(this ReloadGameCommand self) {
  if (self._delay > TimeSpan::zero()) co_await Delay(self._delay);
  Log::Info("Reload game");
  if (Platform::Current() == RuntimePlatform::Android) co_await QuitCommand().Execute();
  co_await SendPendingChanges();
  co_await Session::Create();
}

Task<> SafelyReloadGameCommand::Execute(this SafelyReloadGameCommand) {
  const auto network = Session::Service::Get<INetworkService>();
  StateRequestBuilder::Clear();
  network->FlushNetworkData();
  co_await Delay(1s);
  ReloadGameCommand().Execute().Forget();
}

}  // namespace Tidewell
