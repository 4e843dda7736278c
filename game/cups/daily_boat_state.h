#pragma once

#include "base/time/date_time.h"
#include "game/cups/daily_boat_view.h"
#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/states/base_state.h"

namespace Tidewell {

class IDailyGiftModel;
class IThimblesConfig;
class IUiElementPresenter;
class Timer;

// The boat that brings the cups game once a period, at a local hour of the player's day.
class DailyBoatStateConfig final : public BaseStateConfig {
public:
  std::vector<std::string> Validate() const;
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;

  TimeSpan Period() const { return Seconds(_period); }
  uint32_t ArrivingHour() const { return _arrivingHour; }
  TimeSpan GoAwayDelay() const { return FromSeconds(_goAwayDelay); }
  const AssetReference& ClickClip() const { return _clickClip; }
  const AssetReference& DailyBoatConfigReference() const { return _dailyBoatConfigReference; }
  const std::string& AwayDescriptionKey() const { return _awayDescriptionKey; }
  int AwayPopupDuration() const { return _awayPopupDuration; }  // In milliseconds.
  const std::string& BoatFlashStateIdle() const { return _boatFlashStateIdle; }
  const std::string& BoatFlashStateOut() const { return _boatFlashStateOut; }

private:
  std::vector<AssetUid> GetConfigAssets() const override { return SetAssets({_clickClip, _dailyBoatConfigReference}); }

  uint32_t _period = 86400;
  uint32_t _arrivingHour = 6;  // Of the device's day.
  float _goAwayDelay = 600;    // After a try with no free game left.
  AssetReference _clickClip;
  AssetReference _dailyBoatConfigReference;
  std::string _awayDescriptionKey;
  int _awayPopupDuration = 0;
  std::string _boatFlashStateIdle = "idle";
  std::string _boatFlashStateOut = "no";

  STORED(DailyBoatStateConfig, BaseStateConfig, _period, _arrivingHour, _goAwayDelay, _clickClip,
         _dailyBoatConfigReference, _awayDescriptionKey, _awayPopupDuration, _boatFlashStateIdle, _boatFlashStateOut);
};

// Keeps the boat's whole schedule in the daily gift, so that it goes on while the game is closed.
class DailyBoatState final : public BaseState<DailyBoatStateConfig, DailyBoatView> {
public:
  const Ref<IDailyGiftModel>& DailyGiftModel() const { return _dailyGiftModel; }
  void SetDailyGiftModel(Ref<IDailyGiftModel> model) { _dailyGiftModel = std::move(model); }

  // When the boat leaves, or left, and when it comes back.
  DateTime GetAwayTime() const;
  DateTime GetArriveTime();

private:
  Task<> OnPrepare() override;
  Task<> OnEnter() override;
  void OnExit() override;

  void InitializeView();
  void TriggerArrive(bool isFirstArrive);
  void OnViewClick();
  void TriggerIdle();
  Task<> TriggerAway();
  void TriggerDisabled();
  void OnTry();

  void CalculateArriveDelay();
  bool NeedRestoreProblemState() const;
  void ChangeAlarmClockToAway();
  void ChangeAlarmClockToArrive();
  void StartAlarmClock(DateTime date, Action action);
  void StopAlarmClock();
  void OnTimerCompleted();
  void SetBoatFlashState(const std::string& text);
  static DateTime GetServerTime();

  Ref<IDailyGiftModel> _dailyGiftModel;
  Ref<Timer> _timer;
  Action _onAlarmClockAction;
  Ref<IUiElementPresenter> _presenter;
  Ref<IThimblesConfig> _thimblesConfig;
  bool _isAway = false;
  bool _isFirstArrive = false;
  bool _isDisposed = false;
};

}  // namespace Tidewell
