/*
 * Registers the skins that configs bring, and maps original assets to replacements while a skin is
 * on. The public changes go through Enqueue, so none sees another halfway, while lookups read the
 * state directly. A change updates the registrations and the count of active skins before it
 * publishes its message. OnInitialize must come first, as it makes the queue.
 */
#include "game/services/content/skins/skin_assets_module.h"

#include <algorithm>
#include <unordered_map>

#include "base/async/scope_guard.h"
#include "game/core/collections/lists.h"
#include "game/core/log/log.h"
#include "game/core/operations/awaitable_operation_queue.h"
#include "game/economy/skins/skins_messages.h"
#include "game/services/content/commands/asset_references.h"
#include "game/services/content/skins/skin_configs.h"

namespace Tidewell {
namespace {

// Logs as well as answers; UnregisterSkin calls it for the log alone.
bool CheckSkinReference(const SkinInfo& skin) {
  const bool isValid = AssetReferenceIsValid(skin.ConfigReference());
  if (!isValid) Log::Error("Bad skin reference!");
  return isValid;
}

}  // namespace

// One skin as one skins config has registered it.
struct SkinAssetsModule::SkinData final : virtual Object {
  Task<> Activate() {
    // Set before the load is awaited, so that a second activation of the same skin, started
    // meanwhile by ChangeAll, finds it on and is not counted again.
    Activated = true;
    // Kept after a deactivation, so that switching the skin on again needs no load.
    if (!Config) Config = co_await Load<SkinAssetsConfig>(ConfigReference);
    // When two elements name the same original, the later one wins.
    for (const SkinAssetsGroup& group : Config->AssetsGroups())
      for (const SkinAssetElement& element : group.Elements())
        Elements[element.OriginAssetReference().AssetGuid()] = element.TargetAssetReference();
  }

  void Deactivate() {
    Activated = false;
    Elements.clear();
  }

  bool IsActivated() const { return Activated; }

  bool Activated = false;
  AssetReference ConfigReference;
  Ref<ISkinsConfig> RegisteredBy;
  Ref<SkinAssetsConfig> Config;
  std::unordered_map<std::string, AssetReference> Elements;  // The replacements by origin, while it is active.
};

Task<> SkinAssetsModule::OnInitialize() {
  _operationQueue = New<AwaitableOperationQueue>();
  return {};
}

void SkinAssetsModule::OnRelease() {
  if (_operationQueue) std::exchange(_operationQueue, nullptr)->Dispose();
  _skins.clear();
  _skinsAll.clear();
  _activatedSkins = 0;
}

Task<bool> SkinAssetsModule::Activate(const std::string& skinUid) {
  return Enqueue(Bind(this, [=, this] { return ActivateNow(skinUid); }));
}

Task<bool> SkinAssetsModule::Deactivate(const std::string& skinUid) {
  return Enqueue(Bind(this, [=, this] { return DeactivateNow(skinUid); }));
}

Task<> SkinAssetsModule::Activate(const SkinsConfigs& skinConfigs, bool doRegister) {
  return Enqueue(Bind(this, [=, this] {
    // Done in the same queue entry as the activation, so that no other queued change comes
    // between.
    if (doRegister)
      for (const auto& config : skinConfigs) RegisterSkin(config);
    return ChangeAll(skinConfigs, &SkinAssetsModule::ActivateNow);
  }));
}

Task<> SkinAssetsModule::Deactivate(const SkinsConfigs& skinConfigs, bool doUnregister) {
  return Enqueue(Bind(this, [=, this] {
    if (doUnregister) {
      // A skin that was on only through these configs goes off with them, as a deactivation says it: else the views
      // that wear it would never hear of it, and the skin would stay counted.
      std::vector<std::string> wasOn;
      // Noted before UnregisterSkin drops the registrations. A uid is listed once, or the count
      // would fall twice for it.
      for (const auto& config : skinConfigs)
        for (const SkinInfo& skin : config->Skins())
          if (!Contains(wasOn, skin.Uid()) && std::ranges::any_of(RegistrationsOf(skin.Uid()), &SkinData::IsActivated))
            wasOn.push_back(skin.Uid());
      for (const auto& config : skinConfigs) UnregisterSkin(config);
      // When a skin is active through two configs and one is removed, it is still on here, and
      // ChangeAll below switches off the rest. When both are removed, it is counted off here, and
      // DeactivateNow finds nothing left to do.
      for (const std::string& uid : wasOn)
        if (std::ranges::none_of(RegistrationsOf(uid), &SkinData::IsActivated)) {
          --_activatedSkins;
          Message::Skins::Deactivated::Publish(uid);
        }
    }
    return ChangeAll(skinConfigs, &SkinAssetsModule::DeactivateNow);
  }));
}

Task<> SkinAssetsModule::Register(const SkinsConfigs& skinConfigs) {
  return Enqueue(Bind(this, [=, this] {
    for (const auto& config : skinConfigs) RegisterSkin(config);
    return Task<bool>();
  }));
}

Task<> SkinAssetsModule::Unregister(const SkinsConfigs& skinConfigs) {
  return Enqueue(Bind(this, [=, this] {
    for (const auto& config : skinConfigs) UnregisterSkin(config);
    return Task<bool>();
  }));
}

std::optional<std::string> SkinAssetsModule::TryOverrideAsset(const std::string& primaryKey) const {
  // Spares the search on each asset load while no skin is on.
  if (_activatedSkins <= 0) return std::nullopt;
  // Skins are tried in the order they were first registered, and the registrations within a skin
  // newest first. Inactive ones have no elements and need no check; an invalid target lets the
  // search go on.
  for (const Skin& skin : _skins) {
    for (auto data = skin.Registrations.rbegin(); data != skin.Registrations.rend(); ++data) {
      const auto target = (*data)->Elements.find(primaryKey);
      if (target != (*data)->Elements.end() && AssetReferenceIsValid(target->second)) return target->second.AssetGuid();
    }
  }
  return std::nullopt;
}

// The queue would log a failure and report success; here it belongs to the caller.
Task<bool> SkinAssetsModule::Enqueue(Change change) {
  const auto outcome = std::make_shared<Task<bool>>();
  co_await _operationQueue->Execute([change, outcome] {
    // Completed however the change ends, so the queue sees no failure; the outcome keeps it for
    // the caller.
    const TaskSource<> ended;
    *outcome = change();
    outcome->WhenDone([ended] { ended.Complete(); });
    return ended.GetTask();
  });
  co_return outcome->IsDone() && outcome->Result();
}

void SkinAssetsModule::RegisterSkin(const Ref<ISkinsConfig>& skinsConfig) {
  // A config counts once, however often it is registered.
  if (Contains(_skinsAll, skinsConfig)) return;
  _skinsAll.push_back(skinsConfig);
  for (const SkinInfo& info : skinsConfig->Skins()) {
    if (!CheckSkinReference(info)) continue;
    auto skin = std::ranges::find(_skins, info.Uid(), &Skin::Uid);
    // Inserting can move the vector's storage, so the iterator is taken anew.
    if (skin == _skins.end()) skin = _skins.insert(skin, {info.Uid(), {}});
    const auto data = skin->Registrations.emplace_back(New<SkinData>());
    data->ConfigReference = info.ConfigReference();
    data->RegisteredBy = skinsConfig;
  }
}

void SkinAssetsModule::UnregisterSkin(const Ref<ISkinsConfig>& skinsConfig) {
  if (!std::erase(_skinsAll, skinsConfig)) return;
  for (const SkinInfo& info : skinsConfig->Skins()) CheckSkinReference(info);
  // Matched by config, not by uid, so the same skin from another config stays.
  for (Skin& skin : _skins)
    std::erase_if(skin.Registrations, [&](const auto& data) { return data->RegisteredBy == skinsConfig; });
  std::erase_if(_skins, [](const Skin& skin) { return skin.Registrations.empty(); });
}

// Returns a copy, because ActivateNow holds the list across its loads and the references keep the
// entries alive.
auto SkinAssetsModule::RegistrationsOf(const std::string& skinUid) const -> std::vector<Ref<SkinData>> {
  const auto skin = std::ranges::find(_skins, skinUid, &Skin::Uid);
  return skin == _skins.end() ? std::vector<Ref<SkinData>>() : skin->Registrations;
}

// A skin that is on already stays on, uncounted again; only one that no config registers is worth a warning.
Task<bool> SkinAssetsModule::ActivateNow(std::string skinUid) {
  const auto registrations = RegistrationsOf(skinUid);
  if (registrations.empty()) {
    Log::Warning("Skin id: " + skinUid + " not found");
    co_return false;
  }
  if (std::ranges::any_of(registrations, &SkinData::IsActivated)) co_return false;

  // A skin that could not be loaded must not count as active, or switching it off would switch off another's share.
  ScopeGuard undo([&] { std::ranges::for_each(registrations, &SkinData::Deactivate); });
  for (const auto& data : registrations) co_await data->Activate();
  undo.Dismiss();

  // Counted before the message, so that a listener who looks up an asset already gets the
  // replacement.
  ++_activatedSkins;
  Message::Skins::Activated::Publish(skinUid);
  co_return true;
}

Task<bool> SkinAssetsModule::DeactivateNow(std::string skinUid) {
  const auto registrations = RegistrationsOf(skinUid);
  // Also true of an empty list, so an unknown skin ends here without a warning.
  if (std::ranges::none_of(registrations, &SkinData::IsActivated)) co_return false;
  --_activatedSkins;
  std::ranges::for_each(registrations, &SkinData::Deactivate);
  Message::Skins::Deactivated::Publish(skinUid);
  co_return true;
}

Task<bool> SkinAssetsModule::ChangeAll(SkinsConfigs skinConfigs, Task<bool> (SkinAssetsModule::*change)(std::string)) {
  // The changes are all created before the wait. The result is true even when single skins had
  // nothing to change.
  std::vector<Task<>> changes;
  for (const auto& config : skinConfigs)
    for (const SkinInfo& skin : config->Skins()) changes.push_back((this->*change)(skin.Uid()));
  co_await WhenAll(changes);
  co_return true;
}

}  // namespace Tidewell
