/*
 * Decides when to show the rating popup and records the outcome. Game messages become a Reason,
 * which TryShow either shows at once or keeps in _rateReason until a later message, closed popup
 * or finished cooldown tries again. Show spends the reason, stamps the time and starts the
 * cooldown; the popup answers through OnPopupClosed and Rate. The stored IRateModel carries the
 * last time asked, an expedition's reason and the server's wish over to later sessions. Once it
 * says the player has rated, the automatic triggers stop until OnRequested clears it.
 */
#include "game/rate_us/rate_us_provider.h"

#include "base/async/cancellation.h"
#include "base/text/text.h"
#include "engine/loop/waits.h"
#include "game/battle_pass/battle_pass_messages.h"
#include "game/battle_pass/season/battle_pass_reward.h"
#include "game/battle_pass/season/i_battle_pass.h"
#include "game/core/global/global.h"
#include "game/core/providers/base_provider.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/core/timers/timer.h"
#include "game/cups/thimbles_messages.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/economy/levels/user_level_messages.h"
#include "game/events/underwater/underwater_messages.h"
#include "game/location/config/location_config.h"
#include "game/location/config/location_description_config.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/profile/player/rate_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/rate_us/rate_us_config.h"
#include "game/rate_us/rate_us_messages.h"
#include "game/rate_us/rate_us_popup.h"
#include "game/services/content/commands/config_commands.h"
#include "game/services/native/platform_native_service.h"
#include "game/services/support/bug_report_provider.h"
#include "game/ui/framework/presenters/base_ui_element_presenter.h"
#include "game/ui/framework/queue/ui_popups_queue.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

class RateUsProvider final : public BaseProvider, public IRateUsProvider {
  // Why the question is asked. LocationUid goes with LocationComplete, which also serves battle
  // pass seasons and underwater events; Level goes with LevelUp.
  struct Reason {
    enum Kind { Force, LocationComplete, LevelUp, ChestOpen, DialyGift, ServerUpdate };

    Kind What;
    std::string LocationUid;
    int Level = 0;
  };

  // The order matters: the config, the record and the presenter must be there before Subscribe,
  // because a message may lead straight to Show. A player who has rated skips Resume but stays
  // subscribed, so that OnRequested can still ask again.
  Task<> OnRun() override {
    const auto levels = co_await Session::Provider::RunAndGet<IUserLevelProvider>();
    _config = co_await TryLoadAssetCommand<IRateUsConfig>().Execute();
    if (!_config) throw NotFoundError("The content has no IRateUsConfig");

    _record = ProfileServiceUtility::GetModel<IRateModel>();
    CreatePresenter();
    Subscribe();
    if (!IsRated()) Resume(levels->LevelCount());
  }

  // Also copes with a run that ended before the presenter was made. OnClose is cleared before
  // Dispose, so that a popup closed by it can't call back into OnPopupClosed and start a new
  // cooldown.
  void OnRelease() override {
    _release.Cancel();
    StopCooldown();
    _subscriptions = {};
    if (!_ratePopupPresenter) return;
    _ratePopupPresenter->Model()->OnClose = nullptr;
    std::exchange(_ratePopupPresenter, nullptr)->Dispose();
  }

  void CreatePresenter() {
    const auto model = New<RateUsPopupModel>();
    model->OnRateUs = Bind(this, &RateUsProvider::Rate);
    model->OnSupport = [] {
      Session::Provider::Get<IBugReportProvider>()->SendBugReport(BugReportSource::Rate).Forget();
    };
    model->OnClose = Bind(this, &RateUsProvider::OnPopupClosed);
    _ratePopupPresenter = New<SimpleUiElementPresenter<RateUsPopupModel>>(model);
  }

  void Subscribe() {
    const auto popups = Session::Service::Get<IUiService>()->ElementsModule()->DefaultQueue();
    _subscriptions += popups->OnUpdateVisibleElements.Subscribe(this, &RateUsProvider::OnPopupsChanged);
    _subscriptions += Message::Ui::Element::Hid::Subscribe(this, &RateUsProvider::OnPopupsChanged);
    _subscriptions += Message::RateUs::ShowRateUs::Subscribe(this, &RateUsProvider::OnRequested);
    _subscriptions += Message::Location::Completed::Subscribe(this, &RateUsProvider::OnLocationCompleted);
    _subscriptions += Message::Location::Transition::Subscribe(this, &RateUsProvider::OnTransition);
    _subscriptions += Message::UserLevel::Increased::Subscribe(this, &RateUsProvider::OnLevelIncreased);
    _subscriptions += Message::Other::ChestOpened::Subscribe(this, &RateUsProvider::OnChestOpened);
    _subscriptions += Message::Other::Thimbles::Play::Subscribe(this, &RateUsProvider::OnThimblesPlayed);
    _subscriptions += Message::BattlePass::Reward::Claimed::Subscribe(this, &RateUsProvider::OnBattlePassRewardClaimed);
    _subscriptions += Message::Underwater::GiveFinalRewards::Subscribe(
        this, [this](const Message::Underwater::GiveFinalRewards& message) { _underwaterPlace = message.Place; });
    _subscriptions += Message::Location::Event::Closed::Subscribe(this, &RateUsProvider::OnEventClosed);
  }

  // Takes up what the last session left.
  void Resume(int level) {
    // Only a reason that OnLocationCompleted wrote to the record comes back here; the others are
    // lost with the session.
    if (const std::string uid = _record->LocationCompleteReason(); !IsBlank(uid))
      _rateReason = {Reason::LocationComplete, uid};

    // The server's wish is met in the second session that hears of it.
    if (!_record->ForceServerRateShown() && IsRateUsForced(level)) {
      if (_record->ForceRateSessionsCounter() == 0)
        _record->SetForceRateSessionsCounter(1);
      else
        TryForcedTrigger();
    }
    // The Unix epoch stands for "no cooldown" in LastRateTime, here and in IsCooldownOver.
    if (_record->LastRateTime() != DateTime::UnixEpoch()) StartCooldown();
  }

  // Wipes the earlier outcome before asking. Without clearing RateWindowShowed, TryShow would
  // return at once for a player who has rated.
  void OnRequested() {
    _record->SetLastRateTime(DateTime::UnixEpoch());
    _record->SetLocationCompleteReason("");
    _record->SetRateWindowShowed(false);
    _record->SetForceRateSessionsCounter(0);
    TryShow(Reason{Reason::Force});
  }

  void OnLocationCompleted(const Message::Location::Completed& message) {
    const ILocationDescriptionConfig& location = *message.DescriptionConfig;
    const LocationType type = location.GetLocationType();
    const bool isExpedition = type == LocationType::PermanentExpedition || type == LocationType::TemporaryExpedition;
    // The cooldown is checked before the reason is stored, so an expedition finished during it is
    // dropped. A level or a chest isn't checked here and waits in _rateReason instead.
    if (IsRated() || !isExpedition || !IsCooldownOver()) return;

    _record->SetLocationCompleteReason(location.LocationUid());
    TryShow(Reason{Reason::LocationComplete, location.LocationUid()});
  }

  // Entering the town brings no reason of its own; it gives a waiting one its chance.
  void OnTransition(const Message::Location::Transition& message) {
    if (message.TransitionType == LocationStateTransition::Enter &&
        message.LocationUid == Global::Config::TownLocation()->Uid())
      TryShow();
  }

  void OnLevelIncreased(const Message::UserLevel::Increased& message) {
    if (_config->IsTriggerLevel(message.Level)) TryShow(Reason{.What = Reason::LevelUp, .Level = message.Level});
  }

  void OnChestOpened(const Message::Other::ChestOpened& message) {
    if (_config->IsTriggerChest(message.ChestId)) TryShow(Reason{Reason::ChestOpen});
  }

  void OnThimblesPlayed() { TryShow(Reason{Reason::DialyGift}); }

  // The season's final reward asks once it is claimed; the reason is not kept for a later chance.
  void OnBattlePassRewardClaimed(const Message::BattlePass::Reward::Claimed& message) {
    if (IsRated() || !message.Reward || !message.Reward->IsFinal() || !message.BattlePass) return;
    TryShow(Reason{Reason::LocationComplete, message.BattlePass->Uid()});
  }

  // An underwater run that ended among the first three asks once.
  void OnEventClosed(const Message::Location::Event::Closed& message) {
    if (IsRated() || !message.Data || message.Data->LocationType != LocationType::UnderWater) return;
    // The place comes from the final rewards message, which must arrive before the event closes.
    // Places 1 to 3 pass; 0 means that none is waiting. It is then reset, so that one result can't
    // ask twice.
    if (_underwaterPlace < 1 || _underwaterPlace > 3) return;
    _underwaterPlace = 0;
    TryShow(Reason{Reason::LocationComplete, message.Data->Uid});
  }

  void OnPopupsChanged() {
    if (!HasBlockingPopup()) TryShow();
  }

  // Without a reason, it tries the one that waits.
  void TryShow(std::optional<Reason> reason = std::nullopt) {
    if (IsRated() || (_isForcePending && TryForcedTrigger())) return;
    if (reason) _rateReason = std::move(reason);
    if (!_rateReason) return;

    const LocationType place = CurrentLocationType();
    if ((place == LocationType::Town || place == LocationType::BattlePass) &&
        (_rateReason->What == Reason::Force || IsGoodTime()))
      Show(*_rateReason);
    else if (_rateReason->What != Reason::Force && IsLevelPopupHeldBack())
      AfterTheLevelPopup().Forget();
  }

  // A level's popup that waits for the player's work in a bubble is not yet on the screen, but the level came first:
  // the question follows once it has gone.
  // The level's provider is the location's, made anew at every trip, so it is asked for each time.
  static bool IsLevelPopupHeldBack() {
    const auto levels = Session::Provider::TryGet<IUserLevelProvider>();
    // The provider may be absent or still starting, so its popup is asked about only once its run
    // has succeeded.
    const auto running = levels ? levels->TryGetRunningTask() : std::nullopt;
    return running && running->IsSucceeded() && levels->IsPopupDelayed();
  }

  Task<> AfterTheLevelPopup() {
    // One waiter is enough, as TryShow takes the latest reason when the wait ends. The release
    // token ends the wait with the provider.
    if (_awaitingLevelPopup) co_return;
    _awaitingLevelPopup = true;
    co_await WaitUntil([] { return !IsLevelPopupHeldBack(); }, _release.Token());
    co_await NextFrame(_release.Token());
    _awaitingLevelPopup = false;
    TryShow();
  }

  // Returns whether the question was shown. If not, _isForcePending makes each later TryShow try
  // again first. Unlike other reasons, this one is shown in the town alone.
  bool TryForcedTrigger() {
    _isForcePending = CurrentLocationType() != LocationType::Town || !IsGoodTime();
    if (_isForcePending) return false;

    // Stored before showing, so that Resume doesn't take up the same wish in the next session.
    _record->SetForceServerRateShown(true);
    Show({Reason::ServerUpdate});
    return true;
  }

  // The question comes by itself, at a chance that play gave (a cups game, a level, a popup closed): it waits in the
  // queue for a calm moment, as the announcements do, and takes no tap meant for what the player reached for. Only one
  // that was asked for comes at once.
  void Show(Reason reason) {
    ResetTriggers();
    _record->SetLastRateTime(ITimeService::Now());
    // Set before the popup is shown, because Rate waits for OnPopupClosed to clear it.
    _isPopupOpen = true;
    _ratePopupPresenter->SetComesByItself(reason.What != Reason::Force);
    _ratePopupPresenter->ShowTarget();
    StartCooldown();
    Announce(std::move(reason)).Forget();
  }

  // Static and given its own copy of the reason, so it needs nothing from the provider while the
  // location's config loads. Force has neither a message here nor a location, so nothing is
  // announced for it.
  static Task<> Announce(Reason reason) {
    if (reason.What == Reason::LevelUp) Message::RateUs::LevelUp::Publish(reason.Level);
    if (reason.What == Reason::ChestOpen) Message::RateUs::ChestOpen::Publish();
    if (reason.What == Reason::DialyGift) Message::RateUs::DialyGift::Publish();
    if (reason.What == Reason::ServerUpdate) Message::RateUs::ServerUpdate::Publish();
    if (IsBlank(reason.LocationUid)) co_return;

    const auto location = co_await TryLoadLocationConfigCommand(reason.LocationUid).Execute();
    // The location message needs the loaded config, so a uid without a valid one is not announced.
    if (location.IsValid) Message::RateUs::LocationComplete::Publish(location.Config);
  }

  // Runs from the popup's rate button. With an answer of -1 the store is opened, and the player
  // counts as having rated once that call is done; 0 counts directly. Any other answer leaves the
  // record as it is, so the question can return after the cooldown.
  Task<> Rate() {
    constexpr int NoDialog = -1, Agreed = 0;
    const auto native = co_await Session::Service::RunAndGet<IPlatformNativeService>();
    // The popup reports how it was closed first, also on a platform that answers at once. Its handler goes before its
    // hide step has run, so only the report itself says that it has.
    co_await WaitUntil([this] { return !_isPopupOpen; }, _release.Token());
    const int answer = co_await native->ShowRatePopup();
    if (answer == NoDialog) co_await native->OpenStore();
    if (answer == NoDialog || answer == Agreed) CompleteRating();
  }

  // Must come after the popup's close report: OnPopupClosed returns early for a player who has
  // rated, so ClosePopup would not be published.
  void CompleteRating() {
    ResetTriggers();
    StopCooldown();
    _record->SetRateWindowShowed(true);
    _record->SetForceServerRateShown(false);
    _record->SetForceRateSessionsCounter(0);
  }

  void OnPopupClosed(RateUsCloseReason reason) {
    _isPopupOpen = false;
    if (IsRated()) return;
    Message::RateUs::ClosePopup::Publish(reason);
    // Restarts the timer from the closing, while LastRateTime keeps the time of showing. With a
    // cooldown of one hour, a popup shown at 12:00 and closed at 12:05 has IsCooldownOver true
    // from 13:00, and the timer ends at 13:05.
    StartCooldown();
  }

  void ResetTriggers() {
    _rateReason.reset();
    // The stored reason goes with the one in memory, or Resume would ask about the same location
    // again.
    _record->SetLocationCompleteReason("");
  }

  // Replaces a running timer, so that there is one at most. It counts from now, whatever
  // LastRateTime says. The timer is created stopped and started last, so that its handler is in
  // place before it can complete.
  void StartCooldown() {
    StopCooldown();
    _timer = Timer::Create(ITimeService::Now() + _config->CooldownDuration(), AutoStart::No);
    _timer->CompletedEvent.Subscribe(this, &RateUsProvider::OnCooldownOver).Detach();
    _timer->Start();
  }

  void StopCooldown() {
    if (_timer) std::exchange(_timer, nullptr)->Release();
  }

  void OnCooldownOver() {
    if (IsRated()) return;
    // Cleared before TryShow, whose time check reads it; it also keeps the next session from
    // starting a cooldown for this showing.
    _record->SetLastRateTime(DateTime::UnixEpoch());
    TryShow();
  }

  bool IsRated() const { return _record->RateWindowShowed(); }
  bool IsGoodTime() const { return !HasBlockingPopup() && !IsLevelPopupHeldBack() && IsCooldownOver(); }

  bool IsCooldownOver() const {
    const DateTime asked = _record->LastRateTime();
    return asked == DateTime::UnixEpoch() || ITimeService::Now() >= asked + _config->CooldownDuration();
  }

  bool HasBlockingPopup() const {
    const auto ui = Session::Service::TryGet<IUiService>();
    // Without a UI service the answer is yes, so nothing is shown while there is no screen to show
    // it on.
    return !ui || ui->HasActiveElement([&](const auto& popup) { return _config->IsBlockingGroup(popup->GroupUid()); });
  }

  static LocationType CurrentLocationType() {
    return LocationUtility::Service()->GetCurrentLocationConfig()->GetLocationType();
  }

  CancellationSource _release;
  // True while AfterTheLevelPopup waits, to keep a second waiter from starting.
  bool _awaitingLevelPopup = false;
  Ref<IRateUsConfig> _config;
  Ref<IRateModel> _record;
  Ref<SimpleUiElementPresenter<RateUsPopupModel>> _ratePopupPresenter;
  Subscriptions _subscriptions;
  Ref<Timer> _timer;
  // The reason that waits for a good moment; empty when there is nothing to ask about.
  std::optional<Reason> _rateReason;
  bool _isForcePending = false;
  bool _isPopupOpen = false;  // From its showing until it has reported how it was closed.
  int _underwaterPlace = 0;   // From the last underwater final rewards.

  STORED(RateUsProvider, BaseProvider);
};

REGISTER_STORED(RateUsProvider);

// Only sends the request and doesn't wait for the popup. RateUsProvider::OnRequested answers it,
// so a running provider is needed for anything to appear.
Task<> ShowRateUsPopupCommand::Execute() const {
  Message::RateUs::ShowRateUs::Publish();
  return {};
}

}  // namespace Tidewell
