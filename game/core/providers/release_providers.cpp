#include "game/core/messages/provider_messages.h"
#include "game/core/processes/base_process.h"
#include "game/core/providers/base_provider.h"
#include "game/core/session/service_locator.h"
#include "game/core/session/session.h"

namespace Tidewell {

// Asks for the release of the providers of its triggers, one group after another.
class ReleaseProvidersProcess final : public BaseProcess {
  Task<> OnExecute(Ref<ProcessContext>) override {
    SendLoadingMessage(false, true);
    for (const std::string& trigger : _releaseTriggers) Message::Provider::Trigger::Release::Publish(trigger);
    SendLoadingMessage(true, true);
    co_return;
  }

  std::vector<std::string> _releaseTriggers;

  STORED(ReleaseProvidersProcess, BaseProcess, _releaseTriggers);
};

class IReleaseProvidersDaemonProviderProvider : public LogicProviderInterface<IReleaseProvidersDaemonProviderProvider> {
};

// Carries those requests out. It belongs to the trigger that is released last.
class ReleaseProvidersDaemonProvider final : public BaseProvider, public IReleaseProvidersDaemonProviderProvider {
  Task<> OnRun() override {
    _subscription =
        Message::Provider::Trigger::Release::Subscribe([](const Message::Provider::Trigger::Release& trigger) {
          Session::Service::Locator()->InvokeTrigger(trigger.TriggerName);
        });
    return {};
  }

  void OnRelease() override { _subscription.Reset(); }

  Subscription _subscription;

  STORED(ReleaseProvidersDaemonProvider, BaseProvider);
};

REGISTER_STORED(ReleaseProvidersProcess);
REGISTER_STORED(ReleaseProvidersDaemonProvider);

}  // namespace Tidewell
