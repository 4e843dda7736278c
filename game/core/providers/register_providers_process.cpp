#include "base/async/when.h"
#include "base/text/format.h"
#include "game/core/configs/asset_uid.h"
#include "game/core/crash/recursion_safeguard.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/processes/group_process.h"
#include "game/core/providers/i_provider.h"
#include "game/core/session/service_locator.h"
#include "game/core/session/session.h"

namespace Tidewell {

// Registers a group of providers and runs them all together.
class RegisterProvidersProcess final : public GroupProcess, public IMultipleMemberHolder, public IAssetsHolder {
  Members Templates() const {
    Members templates(_daemonProviders.begin(), _daemonProviders.end());
    templates.insert(templates.end(), _dataProviders.begin(), _dataProviders.end());
    templates.insert(templates.end(), _logicProviders.begin(), _logicProviders.end());
    return templates;
  }

  int Weight() const override { return TotalWeight(Templates()); }
  std::vector<AssetUid> GetAssets() const override { return AssetsOf(Templates()); }

  std::vector<Ref<Object>> GetAllMembers() const override {
    const Members templates = Templates();
    return {templates.begin(), templates.end()};
  }

  Task<> OnExecute(Ref<ProcessContext>) override {
    std::vector<Ref<IProvider>> providers;
    for (const auto& provider : _dataProviders) Register(provider, "data", providers);
    for (const auto& provider : _logicProviders) Register(provider, "logic", providers);
    for (const auto& provider : _daemonProviders) Register(provider, "daemon", providers);
    const Subscriptions progress = FollowProgressOf({providers.begin(), providers.end()});

    Message::Other::GameLoadingStep::Publish(StepName(), "", false);
    std::vector<Task<>> runs;
    for (const auto& provider : providers) runs.push_back(RunProvider(provider));
    co_await WhenAll(runs);
    Message::Other::GameLoadingStep::Publish(StepName(), "", true);
  }

  void Register(const Ref<IProvider>& provider, std::string_view kind, std::vector<Ref<IProvider>>& registered) const {
    if (provider)
      registered.push_back(Session::Service::Locator()->RegisterProvider(provider));
    else
      Log::Error(Format("RegisterProvidersProcess.'{}' {} provider is null!", Name(), kind));
  }

  static Task<> RunProvider(Ref<IProvider> provider) {
    const IProvider& started = *provider;
    RecursionSafeguard::CheckRecursionProvider(typeid(started));
    const std::string step = provider->TypeName() + "_" + provider->ReleaseTrigger();
    Log::Info("Register providers run provider: " + step);
    Message::Other::GameLoadingStep::Publish(step, "", false);
    co_await provider->Run(Session::Token());
    Message::Other::GameLoadingStep::Publish(step, "", true);
    RecursionSafeguard::ClearRecursionCheckProvider(typeid(started));
  }

  std::vector<Ref<IDaemonProvider>> _daemonProviders;
  std::vector<Ref<IDataProvider>> _dataProviders;
  std::vector<Ref<ILogicProvider>> _logicProviders;

  STORED(RegisterProvidersProcess, GroupProcess, _daemonProviders, _dataProviders, _logicProviders);
};

REGISTER_STORED(RegisterProvidersProcess);

}  // namespace Tidewell
