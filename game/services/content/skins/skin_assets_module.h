#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/core/providers/logic_module.h"

namespace Tidewell {

class AwaitableOperationQueue;
class ISkinsConfig;

using SkinsConfigs = std::vector<Ref<ISkinsConfig>>;

// Keeps the registered skins and knows which assets the active ones replace. Changes run one after another.
class ISkinAssetsModule : public virtual Object {
public:
  // False when the skin is unknown, or already as it is asked to be.
  virtual Task<bool> Activate(const std::string& skinUid) = 0;
  virtual Task<bool> Deactivate(const std::string& skinUid) = 0;

  virtual Task<> Activate(const SkinsConfigs& skinConfigs, bool doRegister) = 0;
  virtual Task<> Deactivate(const SkinsConfigs& skinConfigs, bool doUnregister) = 0;
  virtual Task<> Register(const SkinsConfigs& skinConfigs) = 0;
  virtual Task<> Unregister(const SkinsConfigs& skinConfigs) = 0;

  // The id of the asset that replaces the one with this id.
  virtual std::optional<std::string> TryOverrideAsset(const std::string& primaryKey) const = 0;
};

// What the content service passes on to its skins module.
class ISkinResourceContainer : public virtual Object {
public:
  virtual Task<bool> ActivateSkin(const std::string& uid) = 0;
  virtual Task<bool> DeactivateSkin(const std::string& uid) = 0;
  virtual std::optional<std::string> TryOverrideAsset(const std::string& primaryKey) const = 0;
};

class SkinAssetsModule final : public ISkinAssetsModule, public BaseLogicModule {
public:
  Task<bool> Activate(const std::string& skinUid) override;
  Task<bool> Deactivate(const std::string& skinUid) override;
  Task<> Activate(const SkinsConfigs& skinConfigs, bool doRegister) override;
  Task<> Deactivate(const SkinsConfigs& skinConfigs, bool doUnregister) override;
  Task<> Register(const SkinsConfigs& skinConfigs) override;
  Task<> Unregister(const SkinsConfigs& skinConfigs) override;
  std::optional<std::string> TryOverrideAsset(const std::string& primaryKey) const override;

private:
  struct SkinData;

  struct Skin {
    std::string Uid;
    std::vector<Ref<SkinData>> Registrations;
  };

  using Change = std::function<Task<bool>()>;

  Task<> OnInitialize() override;
  void OnRelease() override;

  Task<bool> Enqueue(Change change);
  void RegisterSkin(const Ref<ISkinsConfig>& skinsConfig);
  void UnregisterSkin(const Ref<ISkinsConfig>& skinsConfig);
  std::vector<Ref<SkinData>> RegistrationsOf(const std::string& skinUid) const;
  Task<bool> ActivateNow(std::string skinUid);
  Task<bool> DeactivateNow(std::string skinUid);
  Task<bool> ChangeAll(SkinsConfigs skinConfigs, Task<bool> (SkinAssetsModule::*change)(std::string));

  SkinsConfigs _skinsAll;
  std::vector<Skin> _skins;
  int _activatedSkins = 0;
  Ref<AwaitableOperationQueue> _operationQueue;
};

}  // namespace Tidewell
