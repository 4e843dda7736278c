#pragma once

#include "base/time/date_time.h"
#include "game/analytics/advertising/ad_item_view.h"
#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/states/base_state.h"

namespace Tidewell {

class ITiledLocationLogic;
class ITimeService;

enum class AdLocationItemExitPoint { Destroyed = 0 };

// A sphere that pays a video's reward, opens, and comes back after a while, as long as not too many of its kind stand
// ready.
class AdLocationItemStateConfig final : public BaseStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;

  const AssetReference& ClickClip() const { return _clickClip; }
  uint32_t RespawnDelay() const { return _respawnDelay; }    // Seconds; 0 for never.
  uint32_t RespawnNumber() const { return _respawnNumber; }  // Of one uid at once; 0 for never.

protected:
  std::vector<AssetUid> GetConfigAssets() const override { return SetAssets({_clickClip}); }

private:
  AssetReference _clickClip;
  uint32_t _respawnDelay = 0;
  uint32_t _respawnNumber = 0;

  STORED(AdLocationItemStateConfig, BaseStateConfig, _clickClip, _respawnDelay, _respawnNumber);
};

// The item's end time is all that it keeps: zero while the sphere is there, else the moment it may come back.
class AdLocationItemState final : public BaseState<AdLocationItemStateConfig, AdLocationEnergySphereView> {
public:
  Task<> Respawn();
  bool IsVisible() const;
  bool HasRespawnTimer() const { return _respawnTimer != nullptr; }

private:
  Task<> OnPrepare() override;
  Task<> OnEnter() override;
  void OnExit() override;
  void OnDispose() override;

  void UpdateVisibility();
  void UpdateRespawnStatus();
  void CreateRespawnTimer();
  Task<> StartRespawn();
  void ScheduleRespawn();
  void ReleaseRespawnTimer();
  void ArmRespawnTimer(DateTime at);
  void Destroy();

  void OnViewClick();
  void OnAfterAdShow();
  void OnOpened();
  void OnLocationLoaded();
  void HandleLocationItemUpdate();
  Task<> ShowBubbleNextFrame();

  Ref<ITiledLocationLogic> _tiledLocationLogicProvider;
  bool _inOpening = false;
  Ref<Timer> _respawnTimer;
  Subscription _disposable;
  Subscription _postRemove;
  Subscription _click;
  Subscription _afterAdShow;
};

}  // namespace Tidewell
