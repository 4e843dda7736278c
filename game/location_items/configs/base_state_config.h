#pragma once

#include "game/core/configs/asset_uid.h"
#include "game/location_items/configs/location_item_logic_flags.h"
#include "game/location_items/configs/state_exit_point.h"
#include "game/location_items/configs/visual_settings.h"

namespace Tidewell {

class IDecoratorConfig;
class ILocationItem;
class ILocationItemModel;
class IState;
class SceneObject;
class TweenAnimation;

// One state that an item can be in.
class BaseStateConfig : public IAssetsHolder {
public:
  const AssetReference& ViewReference() const { return _viewReference; }
  const VisualSettings& OverrideVisualSettings() const { return _overrideVisualSettings; }
  const std::string& StateId() const { return _stateId; }
  const std::string& OverridenUid() const { return _overridenUid; }
  LocationItemLogicFlags GetLocationItemLogicFlags() const { return _logicFlags; }
  const std::vector<Ref<IDecoratorConfig>>& DecoratorConfigs() const { return _decoratorConfigs; }
  const std::vector<StateExitPoint>& ExitPoints() const { return _exitPoints; }

  // A new state each time, neither decorated nor prepared: `return MakeState<FieldState>(model, item);`
  virtual Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) = 0;

  // Destroys a view that is done with, after the exit animation when there is one.
  void RemoveView(const Ref<SceneObject>& view) const;

  std::vector<AssetUid> GetAssets() const final;

protected:
  virtual std::vector<AssetUid> GetConfigAssets() const { return {}; }

  // Those of the references that are set, for GetConfigAssets.
  static std::vector<AssetUid> SetAssets(std::initializer_list<AssetReference> references);

  template <class TState>
  Ref<TState> MakeState(const Ref<ILocationItemModel>& model, const Ref<ILocationItem>& item) {
    const Ref<TState> state = New<TState>();
    state->Initialize(this, model, item);
    return state;
  }

private:
  AssetReference _viewReference;
  VisualSettings _overrideVisualSettings;
  std::string _stateId;
  std::string _overridenUid;  // The legacy uid that this state stands for.
  LocationItemLogicFlags _logicFlags{};
  std::vector<Ref<IDecoratorConfig>> _decoratorConfigs;  // From the inside out.
  std::vector<StateExitPoint> _exitPoints;
  Ref<TweenAnimation> _exitAnimation;

  STORED(BaseStateConfig, Object, _viewReference, _overrideVisualSettings, _stateId, _overridenUid, _logicFlags,
         _decoratorConfigs, _exitPoints, _exitAnimation);
};

}  // namespace Tidewell
