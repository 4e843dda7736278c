#pragma once

#include "game/core/providers/base_provider.h"
#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/states/base_state.h"
#include "game/location_items/views/clickable_view.h"

namespace Tidewell {

class ILocationItemsProvider;
class SkeletonAnimation;

enum class ColibriTreeExitPoint { BothColibries };

// A tree where hummingbirds live: one bird of each kind it names, while the player holds that bird.
class ColibriTreeStateConfig final : public BaseStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;
  std::vector<AssetUid> GetConfigAssets() const override { return SetAssets({_clickClip}); }

  const std::vector<std::string>& ConsumableUids() const { return _consumableUids; }
  const AssetReference& ClickClip() const { return _clickClip; }

private:
  std::vector<std::string> _consumableUids;
  AssetReference _clickClip;

  STORED(ColibriTreeStateConfig, BaseStateConfig, _consumableUids, _clickClip);
};

// Its skeleton stays switched off until the first bird comes; then it wears that bird's skin, and later both.
class ColibriTreeView final : public ClickableView {
public:
  struct ColibriAnimationsData {
    const std::string& Uid() const { return _uid; }
    const std::string& SkinName() const { return _skinName; }

    std::string _uid;
    std::string _skinName;

    STORED_RECORD(_uid, _skinName);
  };

  void ActivateColibri(const std::string& uid);

private:
  std::vector<ColibriAnimationsData> _colibriAnimationsDatas;
  std::string _bothColibriesSkinName;
  Ref<SkeletonAnimation> _skeletonAnimation;

  STORED(ColibriTreeView, ClickableView, _colibriAnimationsDatas, _bothColibriesSkinName, _skeletonAnimation);
};

class ColibriTreeState final : public BaseState<ColibriTreeStateConfig, ColibriTreeView> {
public:
  const std::vector<std::string>& ConsumableUids() const { return Config().ConsumableUids(); }
  const Ref<ColibriTreeView>& GetColibriTreeView() const { return _view; }
  void ActivateColibri(const std::string& uid) { _view->ActivateColibri(uid); }
  // Once: the state stays entered until its next one is ready, and a change of birds meanwhile must not leave again.
  void Leave() {
    if (!std::exchange(_isLeaving, true)) InvokeExit(ColibriTreeExitPoint::BothColibries);
  }

private:
  Task<> OnEnter() override;
  void OnExit() override;

  bool _isLeaving = false;
};

// The trees of a location in their hummingbird state, which share the player's birds out among them and move on
// together once all are full.
class IColibriTreeProvider : public LogicProviderInterface<IColibriTreeProvider> {
public:
  virtual void RegisterState(const Ref<ColibriTreeState>& tree) = 0;
  virtual void UnregisterState(const Ref<ColibriTreeState>& tree) = 0;
};

// A tree and the birds it shows, in the order they came.
struct ColibriTreeEntry {
  Ref<ColibriTreeState> Tree;
  std::vector<std::string> Active;

  bool BothColibriActive() const;
  bool CanActivateColibri(const std::string& uid) const;
  void ActivateColibri(const std::string& uid);
};

class ColibriTreeProvider final : public BaseProvider, public IColibriTreeProvider {
public:
  void RegisterState(const Ref<ColibriTreeState>& tree) override;
  void UnregisterState(const Ref<ColibriTreeState>& tree) override;

private:
  Task<> OnRun() override;
  void OnRelease() override;

  void CheckAllColibriesActive();
  size_t GetViewsCount(const std::string& uid);
  const Ref<ILocationItemsProvider>& Items();
  void PrepareColibriTrees();
  void LeaveAll();

  std::vector<ColibriTreeEntry> _colibriTrees;
  Ref<ILocationItemsProvider> _locationItemsProvider;
  Subscriptions _disposable;

  STORED(ColibriTreeProvider, BaseProvider);
};

}  // namespace Tidewell
