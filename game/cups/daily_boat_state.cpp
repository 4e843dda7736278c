/*
 * Runs the boat's cycle from times kept in the daily gift and a single alarm clock. InitializeView
 * resumes from the stored state. An arrival deals new cups and a free shuffle; once the free
 * shuffles are used up, each try sets the clock for the departure, and the departure sets it for
 * the next arrival. The Trigger methods change the view and the gift together, and the gift must
 * have its new times before the clock is set, because the clock's date is worked out from them.
 */
#include "game/cups/daily_boat_state.h"

#include <cmath>

#include "base/async/scope_guard.h"
#include "engine/loop/waits.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/core/time/time_utility.h"
#include "game/core/time/time_utils.h"
#include "game/core/timers/timer.h"
#include "game/cups/daily_boat_messages.h"
#include "game/cups/thimbles_config.h"
#include "game/cups/thimbles_popups.h"
#include "game/cups/thimbles_utility.h"
#include "game/location_items/views/item_bubbles.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/service/i_profile_service.h"
#include "game/services/audio/audio_commands.h"
#include "game/services/content/commands/asset_references.h"
#include "game/services/content/commands/load_commands.h"
#include "game/ui/bubbles/speech_bubbles.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/presenters/base_ui_element_presenter.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"

namespace Tidewell {

REGISTER_CHECKED_STORED(DailyBoatStateConfig);

// The gift is set before the state is handed out, because its methods use it without a check.
Ref<IState> DailyBoatStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  const auto state = MakeState<DailyBoatState>(model, item);
  state->SetDailyGiftModel(ProfileServiceUtility::GetModel<IDailyGiftModel>());
  return state;
}

namespace {

// No real offset can equal this mark: an offset is a remainder of the period, so it is below a
// uint32_t.
constexpr uint32_t OFFSET_NOT_COMPUTED = UINT32_MAX;
constexpr int64_t MINUTES_IN_DAY = 1440;

// Starts the change and does not wait for it. GetArriveTime reads the offset right after
// CalculateArriveDelay has set it this way, so it relies on the change being made by the time
// Forget returns.
void UpdateDailyGift(std::function<void(Ref<IDailyGiftModel>)> update) {
  UpdateModelCommand<IDailyGiftModel>(std::move(update)).Execute().Forget();
}

}  // namespace

DateTime DailyBoatState::GetServerTime() { return ITimeService::Now(); }

Task<> DailyBoatState::OnPrepare() {
  // The view and the config have to be there before OnEnter, which puts them to use at once.
  _thimblesConfig = co_await LoadConfigCommand<IThimblesConfig>(Config().DailyBoatConfigReference()).Execute();
  _view = co_await CreateView<DailyBoatView>(Config().ViewReference());
}

Task<> DailyBoatState::OnEnter() {
  CompositeDisposable += Message::DailyBoat::Hide::Subscribe(this, [this] { TriggerAway().Forget(); });
  CompositeDisposable += Message::DailyBoat::Show::Subscribe(this, [this] { TriggerArrive(false); });
  CompositeDisposable += Message::DailyBoat::Update::Subscribe(this, &DailyBoatState::OnTry);
  InitializeView();
  return {};
}

void DailyBoatState::OnExit() {
  if (_view) _view->TriggerDisabled();
  StopAlarmClock();
  // TriggerAway may still be waiting for its notice to end. This flag makes it stop there, before
  // it touches the view or sets a new clock.
  _isDisposed = true;
}

void DailyBoatState::InitializeView() {
  CompositeDisposable += _view->ClickEvent().Subscribe(this, &DailyBoatState::OnViewClick);
  const DateTime now = GetServerTime();
  switch (_dailyGiftModel->State()) {
    case ThimblesDeskState::Idle:
      // With no away time and no try stored, GetAwayTime lies a whole delay ahead of now, so a
      // boat nobody has played with stays.
      if (now > GetAwayTime())
        TriggerDisabled();
      else
        TriggerIdle();
      break;
    case ThimblesDeskState::Away:
      // If the arrival passed while the game was closed, the boat comes now. Otherwise it stays
      // hidden and the clock is set again.
      if (now > GetArriveTime() || NeedRestoreProblemState())
        TriggerArrive(false);
      else
        TriggerDisabled();
      break;
    case ThimblesDeskState::Initial:
      TriggerArrive(true);
      break;
    case ThimblesDeskState::Wait:
      // A game was cut short while the cups moved: the boat waits for it as it stands.
      break;
  }
}

bool DailyBoatState::NeedRestoreProblemState() const {
  // A boat that is away without either time has no fixed point to count from: GetAwayTime would
  // move on with the clock, and the arrival with it. InitializeView brings such a boat back at
  // once.
  if (_dailyGiftModel->AwayTime() != 0 || _dailyGiftModel->LastTryTime() != 0) return false;
  Log::Warning("Restore Daily Bonus State problem.");
  return true;
}

// Finds where in the period the arriving hour falls, counted in seconds from the Unix epoch. Say
// the period is 86400, the hour 6, and it is 10:00 UTC and 12:00 on the device. The hour is 1080
// minutes off, and (600 + 1080) * 60 modulo 86400 is 14400: 04:00 UTC, which is 06:00 for the
// player.
void DailyBoatState::CalculateArriveDelay() {
  // Worked out once and then kept, so a later change of the device's time zone does not move the
  // arrivals.
  if (_dailyGiftModel->ArrivingTimeOffset() != OFFSET_NOT_COMPUTED) return;
  const double minutes = TotalSeconds(GetServerTime() - DateTime::UnixEpoch()) / 60;
  // The remainder of a negative number is negative in C++; adding a day and taking it again brings
  // it into 0 to 86399.
  const int64_t localSeconds =
      ((TimeUtils::NowLocalTotalSeconds() % TimeUtils::DAY_IN_S) + TimeUtils::DAY_IN_S) % TimeUtils::DAY_IN_S;
  const int64_t localMinute = localSeconds / TimeUtils::MINUTE_IN_S;
  // The added day keeps the difference positive when the hour has already passed today.
  const int64_t toArrivingHour =
      (static_cast<int64_t>(Config().ArrivingHour()) * 60 + MINUTES_IN_DAY - localMinute) % MINUTES_IN_DAY;
  const double period = TotalSeconds(Config().Period());
  const double offset = std::fmod((std::floor(minutes) + static_cast<double>(toArrivingHour)) * 60, period);
  const auto stored = static_cast<uint32_t>(offset);
  UpdateDailyGift([stored](Ref<IDailyGiftModel> model) { model->SetArrivingTimeOffset(stored); });
}

// A stored away time wins, then the last try plus the delay. With neither, the result is counted
// from now and so differs from call to call.
DateTime DailyBoatState::GetAwayTime() const {
  if (const uint32_t away = _dailyGiftModel->AwayTime(); away != 0) return ToDateTime(away);
  if (const uint32_t lastTry = _dailyGiftModel->LastTryTime(); lastTry != 0)
    return ToDateTime(lastTry) + Config().GoAwayDelay();
  return GetServerTime() + Config().GoAwayDelay();
}

// Gives the first arrival slot at or after the away time. With a period of 86400 and an offset of
// 14400, a boat that left at second 36000 of the period returns in the next one, and a boat that
// left at second 7200 returns 7200 seconds later.
DateTime DailyBoatState::GetArriveTime() {
  const uint32_t away = ToServerTime(GetAwayTime());
  const auto period = static_cast<uint32_t>(std::chrono::duration_cast<Seconds>(Config().Period()).count());
  // Has to come before the offset is read, which may still hold the mark for "not computed".
  CalculateArriveDelay();
  const uint32_t offset = _dailyGiftModel->ArrivingTimeOffset();
  if (period == 0) return ToDateTime(away);
  const uint32_t phase = away % period;
  const uint32_t arrival = away - phase + offset + (phase > offset ? period : 0);
  return ToDateTime(arrival);
}

// Sets no clock for the departure: the boat has a free shuffle again, and it leaves on time only
// after OnTry finds none left.
void DailyBoatState::TriggerArrive(bool isFirstArrive) {
  _isAway = false;
  _isFirstArrive = isFirstArrive;
  _view->TriggerArrive();

  const Ref<IThimblesConfig> config = _thimblesConfig;
  Task<std::vector<DailyGiftItem>> items =
      isFirstArrive ? Task<std::vector<DailyGiftItem>>::FromResult(ThimblesUtility::PresetItems(*config))
                    : ThimblesUtility::GenerateItems(_dailyGiftModel, config);
  // The task is handed over as a parameter and not captured, so it lives in the coroutine's own
  // frame after this method has returned.
  [](this auto, Task<std::vector<DailyGiftItem>> generated) -> Task<> {
    std::vector<DailyGiftItem> cups = co_await generated;
    // One update clears the old times and deals the cups, so the Idle state is not stored before
    // its cups are ready.
    co_await UpdateModelCommand<IDailyGiftModel>([cups = std::move(cups)](Ref<IDailyGiftModel> model) {
      model->SetAwayTime(0);
      model->SetLastTryTime(0);
      model->SetItems(cups);
      model->SetTries(0);
      model->SetFreeShuffles(1);
      model->SetState(ThimblesDeskState::Idle);
      model->SetUsePriorities(true);
    }).Execute();
  }(std::move(items))
                                                                   .Forget();

  SetBoatFlashState(Config().BoatFlashStateIdle());
}

void DailyBoatState::OnViewClick() {
  // Set as soon as TriggerAway begins, so no game can be opened while the farewell notice is
  // showing.
  if (_isAway) return;
  const auto ui = Session::Service::TryGet<IUiService>();
  if (ui && ui->ElementsModule()->HasHandler(typeid(ThimblesPopupModel))) return;
  const auto model = New<ThimblesPopupModel>();
  model->ThimblesConfig = _thimblesConfig;
  model->DailyGiftModel = _dailyGiftModel;
  model->IsFirstGame = _isFirstArrive;
  ShowElementCommand(model, true).Execute().Forget();
  if (AssetReferenceIsValid(Config().ClickClip())) PlayEffectCommand{Config().ClickClip()}.Execute().Forget();
}

void DailyBoatState::TriggerIdle() {
  _isAway = false;
  _view->TriggerIdle();
  ChangeAlarmClockToAway();
  SetBoatFlashState(Config().BoatFlashStateIdle());
}

void DailyBoatState::OnTry() {
  if (_dailyGiftModel->FreeShuffles() != 0) return;
  const DateTime now = GetServerTime();
  // Each try puts the departure off: with a delay of 600 seconds, a try at 12:00 means 12:10, and
  // another at 12:05 makes it 12:15.
  const uint32_t away = ToServerTime(now + Config().GoAwayDelay());
  const uint32_t lastTry = ToServerTime(now);
  UpdateDailyGift([away, lastTry](Ref<IDailyGiftModel> model) {
    model->SetAwayTime(away);
    model->SetLastTryTime(lastTry);
  });
  ChangeAlarmClockToAway();
}

Task<> DailyBoatState::TriggerAway() {
  _isAway = true;
  {
    auto model = NewBubbleModel<NpcBubbleModel>(_view, PivotType::Top);
    model->Alias = "DailyBoatState";
    model->DescriptionKey = Config().AwayDescriptionKey();
    _presenter = New<SimpleUiElementPresenter<NpcBubbleModel>>(model);
    // The guard keeps its own reference, so it disposes of this notice even if _presenter has been
    // replaced meanwhile. It runs at the end of the block, also when the wait throws.
    const Ref<IUiElementPresenter> presenter = _presenter;
    const ScopeGuard dispose([presenter] { presenter->Dispose(); });
    presenter->UpdateTarget();
    presenter->ShowTarget();
    co_await Delay(std::chrono::milliseconds(Config().AwayPopupDuration()));
  }
  if (_isDisposed) co_return;

  _view->TriggerAway();
  // Read after the notice, so the stored time is that of the real departure.
  const uint32_t now = ToServerTime(GetServerTime());
  UpdateDailyGift([now](Ref<IDailyGiftModel> model) {
    model->SetAwayTime(now);
    model->SetItems({});
    model->SetTries(0);
    model->SetState(ThimblesDeskState::Away);
  });
  ChangeAlarmClockToArrive();
  SetBoatFlashState(Config().BoatFlashStateOut());
}

// Hides the boat without the sailing animation and counts it as leaving now. For a boat already
// away this keeps the arrival: it is the first slot from the away time on, and now is not past it.
// Slots missed while the game was closed are not made up.
void DailyBoatState::TriggerDisabled() {
  _view->TriggerDisabled();
  const uint32_t now = ToServerTime(GetServerTime());
  UpdateDailyGift([now](Ref<IDailyGiftModel> model) {
    model->SetState(ThimblesDeskState::Away);
    model->SetAwayTime(now);
  });
  ChangeAlarmClockToArrive();
  SetBoatFlashState(Config().BoatFlashStateOut());
}

void DailyBoatState::ChangeAlarmClockToAway() {
  // While a free shuffle is left, the boat waits with no time limit.
  if (_dailyGiftModel->FreeShuffles() != 0) return;
  const DateTime away = GetAwayTime();
  StopAlarmClock();
  StartAlarmClock(away, Bind(this, [this] { TriggerAway().Forget(); }));
}

void DailyBoatState::ChangeAlarmClockToArrive() {
  const DateTime arrival = GetArriveTime();
  StopAlarmClock();
  StartAlarmClock(arrival, Bind(this, [this] { TriggerArrive(false); }));
}

void DailyBoatState::StartAlarmClock(DateTime date, Action action) {
  _timer = Timer::Create(date, AutoStart::No);
  // The action must be in place before Start, which runs it straight away if the date has passed.
  _onAlarmClockAction = std::move(action);
  _timer->CompletedEvent.Subscribe(this, &DailyBoatState::OnTimerCompleted).Detach();
  _timer->Start();
}

void DailyBoatState::StopAlarmClock() {
  if (_timer) std::exchange(_timer, nullptr)->Release();
}

void DailyBoatState::OnTimerCompleted() {
  // Comes before the action, which may set the next clock; stopping afterwards would release that
  // one.
  StopAlarmClock();
  if (_onAlarmClockAction) _onAlarmClockAction();
}

void DailyBoatState::SetBoatFlashState(const std::string& text) {
  Model()->SetFlashState(text);
  SaveModel();
}

// Gathers all the problems instead of stopping at the first; an empty list means the config is
// good.
std::vector<std::string> DailyBoatStateConfig::Validate() const {
  std::vector<std::string> problems;
  // CalculateArriveDelay and GetArriveTime both take remainders by the period.
  if (_period == 0) problems.push_back("_period: a boat that comes every 0 days");
  if (_arrivingHour >= 24) problems.push_back("_arrivingHour: an hour of the day is below 24");
  if (_goAwayDelay <= 0) problems.push_back("_goAwayDelay: the boat waits a while before it goes");
  if (_awayDescriptionKey.empty()) problems.push_back("_awayDescriptionKey is empty");
  if (_awayPopupDuration <= 0) problems.push_back("_awayPopupDuration: the notice shows for a while");
  return problems;
}

}  // namespace Tidewell
