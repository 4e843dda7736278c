#include "game/core/processes/base_process.h"
#include "game/services/audio/audio_commands.h"
#include "game/services/content/commands/load_commands.h"

namespace Tidewell {

// Gives up the assets of some release triggers, and the sounds that were loaded ahead.
class ReleaseAssetsProcess final : public BaseProcess {
  Task<> OnExecute(Ref<ProcessContext>) override {
    SendLoadingMessage(false, true);
    for (const std::string& trigger : _releaseTriggers) co_await ReleaseAssetsCommand(trigger).Execute();
    co_await ClearAudioCacheCommand().Execute();
    SendLoadingMessage(true, true);
  }

  std::vector<std::string> _releaseTriggers;

  STORED(ReleaseAssetsProcess, BaseProcess, _releaseTriggers);
};

REGISTER_STORED(ReleaseAssetsProcess);

}  // namespace Tidewell
