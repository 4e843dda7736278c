#include "game/services/native/quit_command.h"

#include "base/text/format.h"
#include "engine/loop/engine.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/services/native/platform_native_service.h"

namespace Tidewell {

Task<> QuitCommand::Execute(this QuitCommand) {
  try {
    Session::Service::Get<IPlatformNativeService>()->Restart();
  } catch (const std::exception& error) {
    // Our errors carry no call stack, so the reason's line ends the entry.
    Log::Error(Format("Unable to restart application: {}\n", error.what()));
    Engine::Current().RequestQuit();
  }
  co_return;
}

}  // namespace Tidewell
