#pragma once

#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/states/base_state.h"
#include "game/location_items/transport/funicular_station_view.h"

namespace Tidewell {

class IUiElementPresenter;
class ITimeService;
class Timer;

// What a funicular and its stations share: how long the cabin rests and how long it is out.
class BaseFunicularStateConfig : public BaseStateConfig {
public:
  std::vector<std::string> Validate() const;
  const AssetReference& ClickClip() const { return _clickClip; }
  float OutTime() const { return _outTime; }                        // Seconds the cabin rests before it leaves.
  float InOutStateDuration() const { return _inOutStateDuration; }  // Seconds it is away.
  const AssetReference& BubbleReference() const { return _bubbleReference; }

private:
  std::vector<AssetUid> GetConfigAssets() const override { return SetAssets({_clickClip, _bubbleReference}); }

  AssetReference _clickClip;
  float _outTime = 0;
  float _inOutStateDuration = 0;
  AssetReference _bubbleReference;

  STORED(BaseFunicularStateConfig, BaseStateConfig, _clickClip, _outTime, _inOutStateDuration, _bubbleReference);
};

class FunicularStateConfig final : public BaseFunicularStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;

  STORED(FunicularStateConfig, BaseFunicularStateConfig);
};

class FunicularStationStateConfig final : public BaseFunicularStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;

  STORED(FunicularStationStateConfig, BaseFunicularStateConfig);
};

// The cabin goes out and comes back on a fixed rhythm under a bubble that can be tapped away.
class BaseFunicularState : public BaseState<BaseFunicularStateConfig, FunicularStationView> {
protected:
  Task<> OnEnter() override;
  void OnExit() override;
  virtual void OnBubbleClick();

private:
  void InitializeUi();
  void ReleaseUi();
  void InitializeTrigger(float seconds);
  void ReleaseTrigger();
  void OnTimerCompleted();
  Task<> StartOutTrigger();
  void OnClick();

  Ref<Timer> _timer;
  Subscription _timerCompleted;
  Ref<IUiElementPresenter> _bubble;
};

class FunicularState final : public BaseFunicularState {};

// A station at the other end of the line: its bubble takes the player home to the town.
class FunicularStationState final : public BaseFunicularState {
  void OnBubbleClick() override;
};

}  // namespace Tidewell
