/*
 * Enters the decorated state first, then listens for skins being activated or deactivated. Each
 * such message goes to ChangeSkin, which looks up the skin's target in the skins config and, if
 * the target is one of those listed, updates the view's effect and runs the actions. Both Enter
 * and ChangeSkin can be suspended while Exit runs, so they check _isEntered again after waiting.
 */
#include "game/core/collections/lists.h"
#include "game/core/configs/asset_uid.h"
#include "game/core/global/global.h"
#include "game/economy/skins/in_game_skins_config.h"
#include "game/economy/skins/skins_messages.h"
#include "game/location_items/decorators/state_decorator.h"
#include "game/location_items/item/item_actions.h"
#include "game/narrative/nodes/base_action.h"

namespace Tidewell {

// Runs its actions, which usually start the state anew, whenever a skin of one of its targets goes on or off.
class SkinUpdatingDecoratorConfig final : public IDecoratorConfig, public IAssetsHolder {
public:
  Ref<IState> Decorate(Ref<IState> state, RemoveDecoratorCallback removeDecorator) override;
  std::vector<AssetUid> GetAssets() const override {
    std::vector<AssetUid> assets;
    AppendAssets(assets, {_effectReference});
    return assets;
  }

  const Actions& ActivateSkinActions() const { return _activateSkinActions; }
  const std::vector<std::string>& TargetSkinUids() const { return _targetSkinUids; }
  const AssetReference& EffectReference() const { return _effectReference; }
  Vector3 EffectOffset() const { return _effectOffset; }

private:
  Actions _activateSkinActions;
  // Compared with the target that the skins config gives for a skin, not with the skin's own uid.
  std::vector<std::string> _targetSkinUids;
  // Optional; when it is not set, the view is left alone and the offset has no use.
  AssetReference _effectReference;
  Vector3 _effectOffset;

  STORED(SkinUpdatingDecoratorConfig, Object, _activateSkinActions, _targetSkinUids, _effectReference, _effectOffset);
};

namespace {

class SkinUpdatingDecorator final : public BaseStateDecorator<SkinUpdatingDecoratorConfig> {
  Task<> Enter() override {
    // Set before the wait, so that an Exit during it can clear the flag and be noticed afterwards.
    _isEntered = true;
    co_await DecoratedState()->Enter();
    // With Enter, Exit and Enter again while the first is still waiting, both calls resume with
    // the flag set. The second to arrive finds the subscriptions there and leaves, so no message
    // is handled twice.
    if (!_isEntered || !_skinChanges.IsEmpty()) co_return;
    const auto changeSkin = [this](const auto& message) { return ChangeSkin(message.SkinUid); };
    _skinChanges += Message::Skins::Activated::Subscribe(this, changeSkin);
    _skinChanges += Message::Skins::Deactivated::Subscribe(this, changeSkin);
  }

  void Exit() override {
    _isEntered = false;
    _skinChanges.Clear();
    DecoratedState()->Exit();
  }

  // Takes the uid by value, because the message may be gone by the time the config has loaded.
  Task<> ChangeSkin(std::string skinUid) {
    const auto target = (co_await Global::Config::LoadInGameSkinsConfig())->GetSkinTarget(skinUid);
    if (!_isEntered || !target || !Contains(ConcreteConfig->TargetSkinUids(), *target)) co_return;
    if (ConcreteConfig->EffectReference().IsSet())
      UpdateView(ConcreteConfig->EffectReference(), ConcreteConfig->EffectOffset());
    // Comes last, since the actions may start the state anew and so leave this decorator.
    RunSharedItemActions(ConcreteConfig->ActivateSkinActions(), Parent());
  }

  Subscriptions _skinChanges;
  bool _isEntered = false;
};

}  // namespace

REGISTER_STORED(SkinUpdatingDecoratorConfig);

Ref<IState> SkinUpdatingDecoratorConfig::Decorate(Ref<IState> state, RemoveDecoratorCallback removeDecorator) {
  return MakeDecorator<SkinUpdatingDecorator>(std::move(state), this, std::move(removeDecorator));
}

}  // namespace Tidewell
