#include "game/core/messages/other_messages.h"
#include "game/core/processes/base_process.h"

namespace Tidewell {

// Raises named events for the narrative.
class RaiseEventProcess final : public BaseProcess {
  Task<> OnExecute(Ref<ProcessContext>) override {
    for (const std::string& name : _eventNames) Message::Other::Event::Publish(name);
    co_return;
  }

  std::vector<std::string> _eventNames;

  STORED(RaiseEventProcess, BaseProcess, _eventNames);
};

REGISTER_STORED(RaiseEventProcess);

}  // namespace Tidewell
