/*
 * Turns reflexes into running scripts in two ways. ReflexDataProvider loads a stored set, copies
 * each reflex that is not excluded, initialises the copies with one shared bag and registers
 * itself with ReflexService, which gathers the reflexes of its providers for lookups.
 * ReflexLaunchProvider instead runs the very instances it is handed and stops them by uid. Either
 * way a reflex has to be initialised before it can act: a raise or a call of Trigger leads through
 * the conditions to the actions and then to the listeners of OnRun.
 */
#include "base/text/text.h"
#include "game/core/collections/lists.h"
#include "game/core/providers/base_provider.h"
#include "game/core/services/base_service.h"
#include "game/core/session/session.h"
#include "game/location/config/location_config_holder.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/narrative/nodes/base_trigger.h"
#include "game/narrative/nodes/condition_checks.h"
#include "game/narrative/nodes/shared_data.h"
#include "game/narrative/reflexes/i_reflex.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {

// Whenever one of its triggers raises, or somebody fires it, and its conditions hold, its actions run.
class Reflex final : public Node, public IReflex {
public:
  Event<>& OnRun() override { return _onRun; }
  const std::string& Uid() const override { return _uid; }
  // Starts Fire and does not wait for it, so when the conditions take time the actions run after
  // this call has returned. Each call starts a Fire of its own.
  void Trigger() override { Fire().Forget(); }
  Task<bool> Check() override {
    const auto outcome = co_await ConditionExtensions::CheckAll(_conditions, true);
    // No outcome counts as a pass, so only an outcome whose Result is false holds the actions
    // back.
    co_return !outcome || outcome->Result;
  }
  // It is fired and found by its uid.
  std::vector<std::string> Validate() const {
    if (IsBlank(_uid)) return {"_uid: a reflex needs its uid"};
    return {};
  }

private:
  void OnInitialize() override {
    // Triggers, conditions and actions get the same bag, so what a trigger stores just before its
    // raise, as ConsumableChangeTrigger does under its key, can be read by the conditions and
    // actions of that firing.
    TriggerExtensions::Initialize(_triggers, GetSharedData(), Bind(this, &Reflex::Trigger));
    NodeExtensions::Initialize(_conditions, GetSharedData());
    NodeExtensions::Initialize(_actions, GetSharedData());
  }

  void OnRelease() override {
    NodeExtensions::Release(_triggers);
    NodeExtensions::Release(_conditions);
    NodeExtensions::Release(_actions);
    // Listeners do not outlast a release; whoever wants to hear a reflex that is initialised again
    // has to subscribe again.
    _onRun.Clear();
  }

  Task<> Fire() {
    if (!co_await Check().WithToken(Session::Token())) co_return;
    // Released meanwhile, as a launched reflex is stopped: it is no longer live.
    if (!IsInitialized()) co_return;
    // The loop walks a copy of the list, which keeps the actions alive and the iteration valid
    // even if one of them leads to a change of this reflex.
    for (const auto actions = _actions; const auto& action : actions) {
      action->Initialize();
      action->Run();
    }
    _onRun.Invoke();
  }

  std::string _uid;
  Triggers _triggers;
  Conditions _conditions;
  Actions _actions;
  Event<> _onRun;

  STORED(Reflex, Node, _uid, _triggers, _conditions, _actions);
};

// One stored reflex.
class ReflexConfig final : public BaseConfig, public IReflexConfig, public IAssetsHolder {
public:
  std::string ReflexUid() const override { return _reflex ? _reflex->Uid() : std::string(); }
  // A deep copy gives each running set its own nodes and leaves the stored reflex as it was
  // loaded. It is null when the config holds no reflex, and the caller has to test for that.
  Ref<IReflex> CreateReflex() const override { return _reflex ? DeepCopy(_reflex) : nullptr; }
  std::vector<AssetUid> GetAssets() const override {
    const auto holder = As<IAssetsHolder>(_reflex);
    return holder ? holder->GetAssets() : std::vector<AssetUid>();
  }

private:
  Ref<IReflex> _reflex;

  STORED(ReflexConfig, BaseConfig, _reflex);
};

class IReflexManagerConfig : public virtual IConfig {
public:
  virtual std::vector<Ref<IReflexConfig>> ReflexConfigs() const = 0;
  virtual std::vector<Ref<IReflexConfig>> ExcludedFromBuildReflexConfigs() const = 0;
};

// A set of reflexes, some of which may be left out of the game.
class ReflexManagerConfig final : public BaseConfig, public IReflexManagerConfig {
public:
  // Builds a new list on each call, since a vector of the concrete refs does not convert to one of
  // interface refs. Null entries are passed on.
  std::vector<Ref<IReflexConfig>> ReflexConfigs() const override {
    return {_reflexConfigs.begin(), _reflexConfigs.end()};
  }
  std::vector<Ref<IReflexConfig>> ExcludedFromBuildReflexConfigs() const override {
    return {_excludedFromBuildReflexConfigs.begin(), _excludedFromBuildReflexConfigs.end()};
  }

private:
  std::vector<Ref<ReflexConfig>> _reflexConfigs;
  std::vector<Ref<ReflexConfig>> _excludedFromBuildReflexConfigs;

  STORED(ReflexManagerConfig, BaseConfig, _reflexConfigs, _excludedFromBuildReflexConfigs);
};

// Runs a set of reflexes while it lives. They share one bag of values.
class ReflexDataProvider final : public BaseProvider,
                                 public IReflexDataProvider,
                                 public ILocationConfigHolder,
                                 public IAssetsHolder {
public:
  const std::vector<Ref<IReflex>>& Reflexes() const override { return _reflexes; }
  const AssetReference& LocationConfigReference() const override { return _reflexConfigReference; }
  void SetLocationConfigReference(const AssetReference& reference) override { _reflexConfigReference = reference; }
  const std::type_info& GetConfigReferenceType() const override { return typeid(IReflexManagerConfig); }
  std::vector<AssetUid> GetAssets() const override { return ValidAssets({_reflexConfigReference}); }

private:
  Task<> OnRun() override {
    const auto config = co_await Load<IReflexManagerConfig>(_reflexConfigReference, ReleaseTrigger());
    _reflexService = Session::Service::Get<IReflexService>();
    // Awaited before any reflex goes live, because nodes may look items up in that provider:
    // CollectedContractTrigger does so when it filters by kind.
    co_await Session::Provider::TryRun<ILocationItemsProvider>();

    _reflexes.clear();
    const auto excluded = config->ExcludedFromBuildReflexConfigs();
    // Null entries, excluded configs and configs without a reflex are passed over. With A, B and a
    // null in the set and B excluded, only a copy of A runs.
    for (const auto& reflexConfig : config->ReflexConfigs())
      if (reflexConfig && !Contains(excluded, reflexConfig))
        if (auto reflex = reflexConfig->CreateReflex()) _reflexes.push_back(std::move(reflex));
    // A new bag for each run, so values from an earlier run do not carry over.
    const auto sharedData = New<SharedData>();
    for (const auto& reflex : _reflexes) NodeExtensions::Initialize(reflex, sharedData);
    // Comes last, so that lookups through the service find reflexes that are already initialised.
    co_await _reflexService->AddProvider(Ref<IReflexDataProvider>(this));
  }

  void OnRelease() override {
    // Unregisters first, so that lookups no longer reach reflexes that are being released. If the
    // service is already gone there is nothing to leave.
    if (const auto service = _reflexService.Lock()) service->RemoveProvider(Ref<IReflexDataProvider>(this));
    // The member is emptied before the first release, so code that runs during a release sees no
    // reflexes here instead of half-released ones.
    for (const auto reflexes = std::exchange(_reflexes, {}); const auto& reflex : reflexes) reflex->Release();
    _reflexService = nullptr;
  }

  AssetReference _reflexConfigReference;
  Weak<IReflexService> _reflexService;  // The service holds this provider.
  std::vector<Ref<IReflex>> _reflexes;

  STORED(ReflexDataProvider, BaseProvider, _reflexConfigReference);
};

// The reflexes of every running set.
class ReflexService final : public BaseService, public IReflexService {
public:
  // The result is a snapshot in the order the providers were added; it does not follow providers
  // that come or go later.
  std::vector<Ref<IReflex>> Reflexes() const override {
    std::vector<Ref<IReflex>> reflexes;
    for (const auto& provider : _configProviders) std::ranges::copy(provider->Reflexes(), std::back_inserter(reflexes));
    return reflexes;
  }

  Task<> AddProvider(Ref<IReflexDataProvider> provider) override {
    _configProviders.push_back(std::move(provider));
    return {};
  }

  // Removes every entry equal to the provider, whereas AddProvider does not look for duplicates:
  // one added twice is listed twice and gone after one removal.
  void RemoveProvider(const Ref<IReflexDataProvider>& provider) override { std::erase(_configProviders, provider); }

private:
  Task<> OnRun() override { return {}; }
  void OnRelease() override { _configProviders.clear(); }

  std::vector<Ref<IReflexDataProvider>> _configProviders;

  STORED(ReflexService, BaseService);
};

// Runs the reflexes that come with a location's config, which are not copied.
class ReflexLaunchProvider final : public BaseProvider, public IReflexLaunchProvider {
public:
  void Launch(const Ref<IReflex>& reflex, bool trigger) override { Launch(std::vector{reflex}, trigger); }

  void Launch(const std::vector<Ref<IReflex>>& reflexes, bool trigger) override {
    if (!_reflexes) _reflexes.emplace();
    // Null entries are stored too, which is why Stop and OnRelease test each entry.
    _reflexes->insert(_reflexes->end(), reflexes.begin(), reflexes.end());
    for (const auto& reflex : reflexes) {
      if (!reflex) continue;
      reflex->Initialize();
      // Has to follow Initialize, since Fire gives up on a reflex that is not initialised.
      if (trigger) reflex->Trigger();
    }
  }

  void Stop(const Ref<IReflex>& reflex) override { Stop(std::vector{reflex}); }

  void Stop(const std::vector<Ref<IReflex>>& reflexes) override {
    if (!_reflexes) return;
    std::vector<Ref<IReflex>> stopped;
    // Matches by uid and not by instance. If two reflexes with uid "a" and one with "b" were
    // launched, stopping "a" takes out both and leaves "b". Null entries on either side match
    // nothing.
    std::erase_if(*_reflexes, [&](const Ref<IReflex>& launched) {
      const bool matches = std::ranges::any_of(
          reflexes, [&](const Ref<IReflex>& reflex) { return reflex && launched && reflex->Uid() == launched->Uid(); });
      if (matches) stopped.push_back(launched);
      return matches;
    });
    // Released only after the erasing is done, because a release may run code that calls Launch or
    // Stop and so changes the list.
    for (const auto& reflex : stopped) reflex->Release();
  }

private:
  Task<> OnRun() override {
    _reflexes.emplace();
    return {};
  }

  void OnRelease() override {
    if (!_reflexes) return;
    for (const auto reflexes = std::exchange(*_reflexes, {}); const auto& reflex : reflexes)
      if (reflex) reflex->Release();
    _reflexes.reset();
  }

  // Without a value after release, when Stop returns at once; Launch creates the list if there is
  // none.
  std::optional<std::vector<Ref<IReflex>>> _reflexes;

  STORED(ReflexLaunchProvider, BaseProvider);
};

REGISTER_CHECKED_STORED(Reflex);
REGISTER_STORED(ReflexConfig);
REGISTER_STORED(ReflexManagerConfig);
REGISTER_STORED(ReflexDataProvider);
REGISTER_STORED(ReflexService);
REGISTER_STORED(ReflexLaunchProvider);

}  // namespace Tidewell
