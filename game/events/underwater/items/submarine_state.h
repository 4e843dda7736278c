#pragma once

#include <string>
#include <utility>

#include "base/time/date_time.h"
#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/states/base_state.h"
#include "game/location_items/views/clickable_view.h"

namespace Tidewell {

class IEventLocationsProvider;
class ItemConsumableConfig;
class IUiElementPresenter;
class OxygenBubbleModel;
class SkeletonAnimation;
class Timer;

// The yellow submarine by the town's pier, which fronts the dive.
class SubmarineStateConfig final : public BaseStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;

  const AssetReference& ClickClip() const { return _clickClip; }
  const AssetReference& BubblePrefabReference() const { return _bubblePrefabReference; }
  const std::string& ComingSoonDescriptionKey() const { return _comingSoonDescriptionKey; }
  float ComingSoonPopupDuration() const { return static_cast<float>(_comingSoonPopupDuration); }

protected:
  std::vector<AssetUid> GetConfigAssets() const override;

private:
  AssetReference _clickClip;
  AssetReference _bubblePrefabReference;
  std::string _comingSoonDescriptionKey;
  int _comingSoonPopupDuration = 3;

  STORED(SubmarineStateConfig, BaseStateConfig, _clickClip, _bubblePrefabReference, _comingSoonDescriptionKey,
         _comingSoonPopupDuration);
};

// The submarine surfaces once and then bobs at its mooring.
class SubmarineView final : public ClickableView {
public:
  void TriggerIdle();
  void TriggerDown();

protected:
  void OnInitialize() override;

private:
  Ref<SkeletonAnimation> _animator;
  std::string _idleTrigger = "idle";
  std::string _upTrigger = "up";
  std::string _downTrigger = "down";

  STORED(SubmarineView, ClickableView, _animator, _idleTrigger, _upTrigger, _downTrigger);
};

// While the dive runs, its oxygen shows over the submarine and a tap goes diving; otherwise a tap says that the dive
// is coming.
class SubmarineState final : public BaseState<SubmarineStateConfig, SubmarineView> {
public:
  // The oxygen held against the running dive's maximum; the last maximum seen once it has stopped.
  std::pair<int, int> GetCapacity() const;
  bool IsBubbleVisible() const;
  bool IsComingSoonVisible() const;
  void OnViewClick();

private:
  Task<> OnPrepare() override;
  Task<> OnEnter() override;
  void OnExit() override;

  void CreatePresenters();
  void UpdateUi();
  // Shows the bubble again as it should be when the run ends; none with the least time.
  void WatchDeadline(DateTime deadline);
  Task<> LoadOxygenBooster();

  Ref<OxygenBubbleModel> _bubbleModel;
  Ref<IUiElementPresenter> _bubblePresenter;
  Ref<IUiElementPresenter> _tooltipPresenter;
  Ref<IEventLocationsProvider> _eventLocationsProvider;
  Ref<ItemConsumableConfig> _oxygenConfig;
  std::string _oxygenBoosterName;
  int _maxOxygen = 0;
  Subscription _click;
  Ref<Timer> _deadlineTimer;
  Subscription _deadlineDone;
};

}  // namespace Tidewell
