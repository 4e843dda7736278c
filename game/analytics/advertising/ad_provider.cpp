/*
 * Offers, shows and pays for ads, and saves what has been shown. AdProvider loads the configs,
 * answers which promotion a placement may offer now, and follows a shown ad through the SDK's
 * events to its reward. A refusal is not final: a loaded ad, a closed rewarded video or the
 * wake-up timer publishes UpdateAll, after which listeners ask again. AdInterstitialProvider is
 * such a listener, with no button behind it. The shared thread is _showingPromotion, which the SDK
 * handlers read to learn whose ad they are about, and the saved state, written after each change
 * of a promotion's state.
 */
#include "game/analytics/advertising/ad_provider.h"

#include "base/async/busy_flag.h"
#include "base/text/format.h"
#include "engine/device/device_info.h"
#include "engine/mobile/ad_sdk.h"
#include "game/analytics/advertising/ad_calm_moment.h"
#include "game/analytics/advertising/ad_config.h"
#include "game/analytics/advertising/ad_promotion.h"
#include "game/analytics/advertising/ad_ui_elements.h"
#include "game/analytics/advertising/advertising_messages.h"
#include "game/analytics/advertising/app_lovin_service_provider.h"
#include "game/analytics/advertising/mediation_ad_info.h"
#include "game/analytics/trackers/adjust_analytics_tracker.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/providers/base_provider.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/core/timers/timer.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/economy/levels/user_level_messages.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/narrative/nodes/base_trigger.h"
#include "game/network/network_service.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "game/services/ab_tests/ab_test_data_provider.h"
#include "game/services/ab_tests/ab_test_logic_service.h"
#include "game/services/ab_tests/updated_tutorial_ab_test_module.h"
#include "game/services/audio/audio_commands.h"
#include "game/services/content/commands/asset_references.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/rewards/effect_utility.h"

namespace Tidewell {

namespace {

// Whole seconds in 32 bits, the form in which the saved start and activation times are kept.
uint32_t ServerNow() { return static_cast<uint32_t>(ITimeService::Now().UnixSeconds()); }
// Shifted by the device's offset so that its calendar fields read as local time. It is not a
// moment to compare with ServerNow or with saved times.
DateTime LocalNow() { return ITimeService::Now() + DeviceInfo::Current().UtcOffset; }

}  // namespace

class AdProvider;

// Shows the interstitial of its promotion on its own whenever the rules may allow one, at a calm moment: one that is
// due while the player is at work waits until they rest, and is then asked for again.
class AdInterstitialProvider final : public virtual Object {
public:
  AdInterstitialProvider(Ref<AdPromotionalConfig> config, Weak<AdProvider> adProvider);
  // Listens, and tries at once.
  void Start();
  void Dispose();

private:
  Task<> TryShow();

  const Ref<AdPromotionalConfig> _promotionalConfig;
  // Weak, because AdProvider owns this object; a strong reference back would keep both alive.
  const Weak<AdProvider> _adProvider;
  Subscriptions _disposable;
  const Ref<AdCalmMoment> _calm = New<AdCalmMoment>();
  CancellationSource _lifetime;
  // One run waits at a time; a call that comes meanwhile asks it to look once more.
  BusyFlag _trying;
  // Set by each call of TryShow and cleared at the start of each round, so a request made during a
  // round leads to another one.
  bool _isAskedAgain = false;
};

class AdProvider final : public BaseProvider, public IAdProvider, public IAssetsHolder {
public:
  std::vector<AssetUid> GetAssets() const override { return ValidAssets({_configReference}); }

  static constexpr int AD_LOAD_DELAY_MS = 10;
  static constexpr int FAILED_AD_RELOAD_DELAY_MS = 64000;
  static constexpr uint32_t SECONDS_IN_DAY = 86400;

  Task<Ref<AdPromotion>> TryGetAvailablePromotionalByPlacement(AdPlacementType placement) override {
    // The second test also covers a missing _adState, so the code below may use the saved state
    // without checking it.
    if (!_isEnabled || IsAdDisabledByCheat()) co_return nullptr;
    const uint32_t now = ServerNow();
    const Ref<AdPromotionalConfig> config = FindMatch(placement);
    if (!config) co_return nullptr;
    const AdType type = config->Type();
    // While an ad of this type loads or is on screen there is nothing to offer. The Loaded and
    // Hidden handlers publish an update, which is the time to ask again.
    if (_appLovinProvider->IsAdLoading(type)) co_return nullptr;
    if (IsShowing(type)) co_return nullptr;
    const Ref<AdIntervalConfig> interval = config->TryGetInterval(now, ITimeService::Now());
    if (!interval) co_return nullptr;
    // Only a wrapper over the group's shared state: a new one is made for each check, and what is
    // changed through it is seen by the other promotions of the group.
    const auto promotion = New<AdPromotion>(config, interval, GetPromotionalState(config), now);

    if (!_appLovinProvider->IsAdReady(type)) {
      // The caller gets nothing this time; the load it has set off ends in UpdateAll if it
      // succeeds, and in a delayed retry if it fails.
      Message::Advertising::Mediation::Load::Publish(promotion);
      _appLovinProvider->LoadAd(type, AD_LOAD_DELAY_MS).Forget();
      co_return nullptr;
    }
    // IsShowing has already ruled out an ad on screen, so a state of Showing is left from a show
    // that never reached its end, such as one cut off by the game closing or one that failed to
    // display.
    if (promotion->State() == AdPromotionalState::Showing) {
      SetPromotionState(promotion, AdPromotionalState::Interrupted);
      Message::Advertising::Interrupted::Publish(promotion);
    }
    // Must come after the interruption is noted and before IsAlive: for an ad that restarts it
    // clears the start time, which sends the check on to Start instead of returning the old run.
    promotion->CheckAndDropCounters(LocalNow());
    if (promotion->IsAlive(now)) {
      SaveAdState();
      co_return promotion;
    }
    if (!promotion->CanStartByTime(now)) {
      // Nobody would ask again by themselves when the pause ends, so a timer is set for that
      // moment.
      ScheduleUpdate(promotion, now);
      co_return nullptr;
    }
    // A restart continues an offer that was already granted, so the further conditions are not
    // asked a second time.
    if (!promotion->NeedRestartInterrupted()) {
      // Taken before the wait, so that a session which ends meanwhile stops the check before it
      // starts and saves anything.
      const CancellationToken token = Session::Token();
      const bool conditionsHold = co_await config->CheckAdvancedConditions();
      token.ThrowIfCancelled();
      if (!conditionsHold) co_return nullptr;
    }
    promotion->Start(now);
    SaveAdState();
    co_return promotion;
  }

  void TryShowPromotion(Ref<AdPromotion> promotion, std::function<void()> onCompleted, Vector3 elementPosition,
                        bool isMapElement) override {
    if (!promotion) return;
    Message::Advertising::UiTap::Publish(promotion);
    if (!promotion->Config()->NeedsConfirmation())
      return ShowPromotion(promotion, elementPosition, isMapElement, std::move(onCompleted));
    // One question at a time, and none over the video it would start.
    const auto ui = Session::Service::TryGet<IUiService>();
    if (IsShowing(promotion->Config()->Type()) || (ui && ui->ElementIsShown<AdConfirmPopupModel>())) return;
    auto model = New<AdConfirmPopupModel>();
    model->Config = promotion->Config();
    const Weak<AdProvider> self(this);
    model->OnConfirm = [self, promotion, onCompleted](const Ref<AdPromotionalConfig>&, Vector3 anchor) {
      // The popup's own anchor replaces the tapped element's position, and as it is not on the map
      // the reward effect is drawn as an overlay. The weak reference keeps an open popup from
      // holding the provider.
      if (const auto provider = self.Lock()) provider->ShowPromotion(promotion, anchor, false, onCompleted);
    };
    ShowElementCommand(model, false, _config->ConfirmPopupReference()).Execute().Forget();
  }

  void ActivateAndSavePromotional(const Ref<AdPromotion>& promotion) override {
    // For a config without auto activation, this is what starts the clock of the duration and of
    // the pause after it. Until then the time is 0 and the promotion does not run out.
    promotion->StateModel()->LastActivatedTime = ServerNow();
    SaveAdState();
    Message::Advertising::Activated::Publish(promotion);
  }

  void InitTriggersForPromotion(AdPlacementType placement) override {
    if (!_isEnabled) return;
    // Chosen by placement alone, whatever the player's level or cohort. A trigger starts no ad
    // itself: it publishes an update, and the check that follows applies the audience rules.
    const Ref<AdPromotionalConfig> config = FirstOfPlacement(placement);
    if (!config)
      return Log::Error(Format("{} init triggers error: no config for {} {}", "AdProvider", EnumName(placement),
                               _promotionalConfigs ? "True" : "False"));
    if (config->Triggers().empty()) return;
    const Weak<AdProvider> self(this);
    TriggerExtensions::Initialize(config->Triggers(), nullptr, [self, config] {
      if (self.Lock()) Message::Advertising::Update::Publish(config);
    });
    TriggerExtensions::SetTriggersActivity(config->Triggers(), true);
  }

  void DeinitTriggersForPromotion(AdPlacementType placement) override {
    if (!_isEnabled || !_promotionalConfigs) return;
    if (const Ref<AdPromotionalConfig> config = FirstOfPlacement(placement)) ReleaseTriggers(*config);
  }

  uint32_t AdInitialTime() const override { return _adState ? _adState->InitialTime : UINT32_MAX; }
  bool IsAdDisabledByCheat() const override { return !_adState || _adState->DisabledByCheat; }
  bool IsEnabled() const override { return _isEnabled; }

  bool CheckDisabledByLevelOrCohort(AdPlacementType placement) const override {
    // Speaks of the audience only; windows, counts and pauses are not looked at, so false does not
    // mean that an ad is available now.
    return !_isEnabled || !FindMatch(placement);
  }

  void ForceStartPromotionByPlacement(AdPlacementType placement) override {
    const Ref<AdPromotionalConfig> config = FirstOfPlacement(placement);
    if (!config) return Log::Error("adPromotionalConfig is null");
    const uint32_t now = ServerNow();
    const Ref<AdIntervalConfig> interval = config->TryGetInterval(now, ITimeService::Now());
    if (!interval) return;
    const Ref<AdPromotionalStateModel> state = GetPromotionalState(config);
    // With the counts at zero and Start called directly, limits, pauses and audience rules are
    // passed over; only a matching window is still required. The saved state exists here because
    // configs are loaded after _adState is set.
    state->ShowedCount = 0;
    state->DayCount = 0;
    New<AdPromotion>(config, interval, state, now)->Start(now);
    SaveAdState();
    Message::Advertising::Update::Publish(config);
  }

  void SwitchEnableDisableAd() override {
    if (!_adState) return;
    _adState->DisabledByCheat = !_adState->DisabledByCheat;
    SaveAdState();
    Message::Advertising::UpdateAll::Publish();
  }

  uint32_t GetNextPromotionDelay(AdPlacementType placement) const override {
    const Ref<AdPromotionalConfig> config = FindMatch(placement);
    // Zero stands for no matching config, no open window and already due alike. With the next
    // start at 1360 and now at 1300 the answer is 60.
    if (!config) return 0;
    const uint32_t now = ServerNow();
    const Ref<AdIntervalConfig> interval = config->TryGetInterval(now, ITimeService::Now());
    if (!interval) return 0;
    const uint32_t next = GetNextPromotionTime(*GetPromotionalState(config), *interval);
    return next < now ? 0 : next - now;
  }

  void StopPromotion(const Ref<AdPromotion>& promotion) override {
    // Stopped ends the current run only; the next Start sets the state back to Idle.
    SetPromotionState(promotion, AdPromotionalState::Stopped);
  }

  // The interstitial driver's way in.
  bool IsShowing(AdType type) const { return _showingPromotion && _showingPromotion->Config()->Type() == type; }

private:
  Task<> OnRun() override {
    co_await Session::Provider::RunAndGet<IAbTestDataProvider>();
    _config = co_await Load<AdConfig>(_configReference, ReleaseTrigger());
    co_await Session::Service::WaitRun<ILocationService>();
    _stateModel = ProfileServiceUtility::GetModel<IStateModel>();
    _appLovinProvider = co_await Session::Provider::RunAndGet<IAppLovinServiceProvider>();
    if (!_config->IsEnabled()) {
      // Leaving here or just below keeps _adState and the config list unset, and the public
      // methods then answer that there is nothing to offer.
      _isEnabled = false;
      co_return;
    }
    // Calls are let in from here on, although state and configs are still to come; the checks for
    // a missing _adState and a missing list turn them away until then.
    _isEnabled = _appLovinProvider->Enabled();
    if (!_isEnabled) co_return;
    AddApplovinCallbacks();
    _adState = _stateModel->AdStateModel();
    // Written once and then kept, since later starts find it set.
    if (_adState->InitialTime == 0) {
      _adState->InitialTime = ServerNow();
      SaveAdState();
    }
    co_await CheckCampaignAndUpdateConfigsIfNeed();
    // The cohort is worked out once per run, so purchases made later do not move the player to
    // another before the next one.
    _currentCohort = _config->GetCohort(GetDiamondConsumptionForDays(_config->Days()));
    _disposable += Message::UserLevel::Increased::Subscribe(this, [this] { UpdateUserLevel(true).Forget(); });
    co_await UpdateUserLevel(false);
    InitInterstitialProvider();
  }

  void OnRelease() override {
    _disposable = {};
    if (_interstitialProvider) std::exchange(_interstitialProvider, nullptr)->Dispose();
    if (_updateTimer) std::exchange(_updateTimer, nullptr)->Release();
    _showingPromotion = nullptr;
    // The SDK's events are reached statically and do not belong to this object, while the handlers
    // capture it; they have to be gone before it is.
    _sdkHandlers = {};
    if (_promotionalConfigs)
      for (const auto& config : *_promotionalConfigs) ReleaseTriggers(*config);
  }

  // Cohorts and campaigns.

  uint32_t GetDiamondConsumptionForDays(int days) const {
    // For 7 days the threshold lies 604800 seconds back, and a purchase made in that very second
    // still counts.
    const int64_t threshold = int64_t{ServerNow()} - int64_t{days * static_cast<int>(SECONDS_IN_DAY)};
    uint32_t sum = 0;
    for (const auto& purchase : *_stateModel->RealCurrencyConsumptions())
      if (purchase.Date >= threshold) sum += purchase.Count;
    return sum;
  }

  Task<> CheckCampaignAndUpdateConfigsIfNeed() {
    const Ref<AdUnitCampaign> campaign = co_await _config->GetAdUnitCampaign(_stateModel->AdjustCampaign());
    if (campaign) {
      // A campaign's list replaces the current one. While the new one loads there is no list at
      // all, and placements are answered with nothing.
      _promotionalConfigs.reset();
      _needAlternativeConfigsUpdateCheck = false;
      _appLovinProvider->UpdateAdUnitsFromConfig(campaign);
    }
    // Without a campaign this loads the common list the first time and leaves it alone afterwards.
    if (!_promotionalConfigs) co_await LoadPromotionalConfigs(campaign);
  }

  Task<> LoadPromotionalConfigs(Ref<AdUnitCampaign> campaign) {
    const std::vector<AssetReference> references = campaign ? campaign->Promotionals() : _config->Promotionals();
    std::vector<Ref<AdPromotionalConfig>> configs;
    for (const AssetReference& reference : references)
      if (const auto config = co_await TryLoad<AdPromotionalConfig>(reference, ReleaseTrigger()))
        configs.push_back(config);
    // Handed over whole, after the last wait, so that no check sees a half-filled list. Configs
    // that failed to load are left out.
    _promotionalConfigs = std::move(configs);
  }

  Task<> UpdateUserLevel(bool isLevelUp) {
    // If no campaign was found when the provider ran, the first level-up looks once more; after
    // that, or once one is found, the question is closed.
    if (isLevelUp && _needAlternativeConfigsUpdateCheck) {
      co_await CheckCampaignAndUpdateConfigsIfNeed();
      _needAlternativeConfigsUpdateCheck = false;
    }
    const auto levels = Session::Provider::Get<IUserLevelProvider>();
    _userLevel = levels ? levels->LevelCount() : 1;
    if (!_promotionalConfigs) co_return;
    // Only promotions that open at exactly this level are announced: one with level 5 is published
    // on reaching 5, not on reaching 6.
    for (const auto& config : *_promotionalConfigs)
      if (config->SimpleConditions() && config->SimpleConditions()->Level == _userLevel)
        Message::Advertising::Update::Publish(config);
  }

  void InitInterstitialProvider() {
    // Taken by placement alone, so the driver exists even for a player who does not match yet;
    // each check it makes judges that anew.
    if (const auto config = FirstOfPlacement(AdPlacementType::Interstitial)) {
      _interstitialProvider = New<AdInterstitialProvider>(config, Weak<AdProvider>(this));
      _interstitialProvider->Start();
    }
  }

  // Promotions.

  Ref<AdPromotionalConfig> FindMatch(AdPlacementType placement) const {
    if (!_promotionalConfigs || !_stateModel) return nullptr;
    const uint32_t spent = _stateModel->AcquisitionTotalCost();
    // The first match in list order wins, so several configs of one placement can serve different
    // audiences.
    for (const auto& config : *_promotionalConfigs)
      if (config->IsMatch(placement, _userLevel, _currentCohort, spent)) return config;
    return nullptr;
  }

  Ref<AdPromotionalConfig> FirstOfPlacement(AdPlacementType placement) const {
    if (!_promotionalConfigs) return nullptr;
    for (const auto& config : *_promotionalConfigs)
      if (config->IsMatch(placement)) return config;
    return nullptr;
  }

  Ref<AdPromotionalStateModel> GetPromotionalState(const Ref<AdPromotionalConfig>& config) const {
    // A reference into the saved record: a state created here for a new group becomes part of it
    // and goes out with the next save. Returning a detached object would lose the counts.
    Ref<AdPromotionalStateModel>& state = _adState->Promotional[config->RulesGroupId()];
    if (!state) state = New<AdPromotionalStateModel>();
    return state;
  }

  static uint32_t GetNextPromotionTime(const AdPromotionalStateModel& state, const AdIntervalConfig& interval) {
    const uint32_t next = state.LastActivatedTime + interval.Duration() + interval.Interval();
    // With views left today only the pause matters. Otherwise the later of the pause's end and the
    // coming local midnight applies.
    if (int64_t{state.DayCount} < int64_t{interval.RepeatPerDay()}) return next;
    // Tomorrow at this very second past the hour and minute, local time.
    DateTime tomorrow = LocalNow() + Days(1);
    const DateTime::Calendar calendar = tomorrow.ToCalendar();
    // At 14:35:20 local time, two hours ahead of UTC, this gives 00:00:20 local, which is 22:00:20
    // UTC. The offset is taken off because the result is compared with server seconds.
    tomorrow = tomorrow - Hours(calendar.Hour) - Minutes(calendar.Minute) - DeviceInfo::Current().UtcOffset;
    return std::max(next, static_cast<uint32_t>(tomorrow.UnixSeconds()));
  }

  void ScheduleUpdate(const Ref<AdPromotion>& promotion, uint32_t now) {
    const AdPromotionalStateModel& state = *promotion->StateModel();
    // A used-up total does not recover by waiting, and without an activation there is no time to
    // count from, so neither sets a timer.
    if (int64_t{state.ShowedCount} >= int64_t{promotion->Interval()->Repeat()} || state.LastActivatedTime == 0) return;
    const uint32_t next = GetNextPromotionTime(state, *promotion->Interval());
    if (now >= next) return;
    // A wake-up that came a moment early finds nothing due yet; it tries again a second later, never at once.
    const uint32_t wakeUp = std::max(next, now + 1);
    if (_updateTimer) {
      // One timer serves all promotions and keeps the earliest wake-up: with 30 seconds left, a
      // request for 60 is dropped. Nothing is lost, as the wake-up has every listener ask again
      // and the later one is then scheduled.
      if (_updateTimer->TimeLeft() <= Seconds(wakeUp - now)) return;
      std::exchange(_updateTimer, nullptr)->Release();
    }
    // Not started on creation, so that the handler is attached before the timer can complete.
    _updateTimer = Timer::Create(DateTime::FromUnixSeconds(wakeUp) + 1ms, AutoStart::No);
    _updateTimer->CompletedEvent.Subscribe(this, &AdProvider::OnUpdateTimerComplete).Detach();
    _updateTimer->Start();
  }

  void OnUpdateTimerComplete() {
    // Cleared before publishing, because listeners may reach ScheduleUpdate during the call, where
    // the finished timer would be taken for a pending wake-up.
    if (_updateTimer) std::exchange(_updateTimer, nullptr)->Release();
    Message::Advertising::UpdateAll::Publish();
  }

  void ReleaseTriggers(const AdPromotionalConfig& config) const {
    if (config.Triggers().empty()) return;
    TriggerExtensions::SetTriggersActivity(config.Triggers(), false);
    NodeExtensions::Release(config.Triggers());
  }

  // Showing.

  void ShowPromotion(const Ref<AdPromotion>& promotion, Vector3 anchor, bool isMapElement,
                     std::function<void()> onCompleted) {
    // A second tap while the ad is up would count it twice, and its failure would let the first go unpaid.
    if (IsShowing(promotion->Config()->Type())) return;
    // Counted on opening, so a video closed early uses up a view as well. The counts are raised
    // before the state is set because that call saves them all together.
    promotion->StateModel()->ShowedCount += 1;
    promotion->StateModel()->DayCount += 1;
    Message::Advertising::Open::Publish(promotion);
    promotion->Anchor = {anchor, isMapElement};
    promotion->OnShowComplete = std::move(onCompleted);
    SetPromotionState(promotion, AdPromotionalState::Showing);
    Session::Service::Get<INetworkService>()->FlushNetworkData();
    // Must be set before ShowAd, as the SDK handlers find the promotion through this field.
    _showingPromotion = promotion;
    Message::Advertising::Mediation::Display::Publish(promotion);
    _appLovinProvider->ShowAd(promotion->Config()->Type(), promotion->Config()->Placement());
  }

  void AddApplovinCallbacks() {
    for (const AdType type : {AdType::Rewarded, AdType::Interstitial}) {
      AdEvents& events = AdSdk::Events(type == AdType::Rewarded ? AdFormat::Rewarded : AdFormat::Interstitial);
      _sdkHandlers += events.Loaded.Subscribe(this, [type](const std::string&, const AdInfo& info) {
        Message::Advertising::Mediation::LoadSuccess::Publish(type, New<MediationAdInfo>(info));
        // Checks made before the ad was ready were refused; this tells their callers to try again.
        Message::Advertising::UpdateAll::Publish();
      });
      _sdkHandlers += events.LoadFailed.Subscribe(this, [this, type] {
        Message::Advertising::Mediation::LoadFailed::Publish(type);
        _appLovinProvider->LoadAd(type, FAILED_AD_RELOAD_DELAY_MS).Forget();
      });
      _sdkHandlers += events.Displayed.Subscribe(this, [this, type](const std::string&, const AdInfo& info) {
        // An interstitial that no promotion here has opened is neither reported nor muted.
        if (type == AdType::Interstitial && !_showingPromotion) return;
        Message::Advertising::Mediation::DisplaySuccess::Publish(_showingPromotion, New<MediationAdInfo>(info));
        MuteSound();
      });
      _sdkHandlers += events.RevenuePaid.Subscribe(this, [](const std::string& adUnitId, const AdInfo& info) {
        AdjustHelper::OnAdRevenuePaidEvent(adUnitId, {.Revenue = info.Revenue,
                                                      .NetworkName = info.NetworkName,
                                                      .AdUnitIdentifier = info.AdUnitIdentifier,
                                                      .Placement = info.Placement});
      });
      _sdkHandlers += events.Clicked.Subscribe(this, [this](const std::string&, const AdInfo& info) {
        Message::Advertising::Mediation::Clicked::Publish(_showingPromotion, New<MediationAdInfo>(info));
      });
      _sdkHandlers += events.DisplayFailed.Subscribe(this, [this](const std::string&, const AdErrorInfo& error,
                                                                  const AdInfo& info) {
        if (!_showingPromotion) return;
        // Cleared before publishing, so a listener that checks at once is not refused. The saved
        // state stays Showing, which the next check turns into Interrupted; the completion
        // callback is not called and nothing is paid.
        const Ref<AdPromotion> promotion = std::exchange(_showingPromotion, nullptr);
        Message::Advertising::FailedDisplayError::Publish(promotion, New<MediationAdInfo>(info), EnumName(error.Code));
      });
      // A rewarded video pays when the SDK reports the reward, an interstitial when it is closed,
      // as there is no reward event to wait for.
      if (type == AdType::Rewarded) {
        _sdkHandlers += events.ReceivedReward.Subscribe(this, [this](const std::string&, const AdInfo& info) {
          if (_showingPromotion) OnPromotionalSeen(_showingPromotion, New<MediationAdInfo>(info));
        });
        _sdkHandlers += events.Hidden.Subscribe(this, &AdProvider::OnRewardedAdHiddenEvent);
      } else {
        _sdkHandlers += events.Hidden.Subscribe(this, &AdProvider::OnInterstitialAdHiddenEvent);
      }
    }
  }

  void OnRewardedAdHiddenEvent(const std::string&, const AdInfo& info) {
    if (const Ref<AdPromotion> promotion = _showingPromotion) {
      // Seen means that the reward has been paid. Any other state means the video was closed
      // early: back in Idle, the promotion can be offered again while it is alive, but its view
      // stays counted.
      if (promotion->State() != AdPromotionalState::Seen) {
        Message::Advertising::Canceled::Publish(promotion);
        SetPromotionState(promotion, AdPromotionalState::Idle);
      }
      Message::Advertising::Mediation::Dismiss::Publish(promotion, New<MediationAdInfo>(info));
    }
    // Has to be empty before UpdateAll, or checks made in answer to it would find the ad still
    // showing.
    _showingPromotion = nullptr;
    Message::Advertising::UpdateAll::Publish();
    UnmuteSound();
  }

  void OnInterstitialAdHiddenEvent(const std::string&, const AdInfo& info) {
    if (const Ref<AdPromotion> promotion = _showingPromotion) {
      const auto adInfo = New<MediationAdInfo>(info);
      Message::Advertising::Mediation::Dismiss::Publish(promotion, adInfo);
      // Closing an interstitial counts as seeing it. The field is still set during this call and
      // is cleared before the update below, so that the update can lead to a new check.
      OnPromotionalSeen(promotion, adInfo);
      _showingPromotion = nullptr;
      Message::Advertising::Update::Publish(promotion->Config());
    }
    UnmuteSound();
  }

  void OnPromotionalSeen(const Ref<AdPromotion>& promotion, const Ref<MediationAdInfo>& info) {
    _adState->IncreaseShowedCounter();
    Message::Advertising::Finished::Publish(promotion, info, _adState->AllShowedCount);
    // Saves the raised total as well, and comes before the payment: IsAlive is false for Seen, so
    // the next check does not offer this run again.
    SetPromotionState(promotion, AdPromotionalState::Seen);
    if (TakeRewards(promotion)) Message::Advertising::Reward::Publish(promotion, info);
    if (promotion->OnShowComplete) promotion->OnShowComplete();
  }

  bool TakeRewards(const Ref<AdPromotion>& promotion) const {
    const std::vector<ConsumableAmount> rewards = promotion->GetRewards();
    // False keeps the Reward message from being published for a promotion that pays nothing.
    if (rewards.empty()) return false;
    EffectUtility::CreateDefaultConsumableEffects(
        promotion->Anchor.Position, rewards,
        promotion->Anchor.IsMapElement ? ConsumableEffectType::Default : ConsumableEffectType::Overlay, 0, 0.15f);
    AddConsumablesCommand{.Consumables = rewards,
                          .ChangeReason = {ConsumableChangeReasonType::Advertising, {}},
                          .SourceActionName = "ads_reward" + promotion->Config()->Placement()}
        .Execute()
        .Forget();
    return true;
  }

  void MuteSound() const {
    UpdateAudioVolumeCommand{AudioSourceType::Music, 0}.Execute().Forget();
    UpdateAudioVolumeCommand{AudioSourceType::Effect, 0}.Execute().Forget();
  }

  void UnmuteSound() const {
    // Volumes come from the player's settings, not from what was heard before the ad, so music
    // that is switched off stays silent.
    UpdateAudioVolumeCommand{AudioSourceType::Music, _stateModel->MusicOn() ? 1.f : 0.f}.Execute().Forget();
    UpdateAudioVolumeCommand{AudioSourceType::Effect, _stateModel->EffectsOn() ? 1.f : 0.f}.Execute().Forget();
  }

  // The whole record is written each time.
  void SaveAdState() const {
    if (!_adState) return;
    // The command captures this local reference rather than the provider, so it can finish after
    // the provider is gone.
    const Ref<AdStateModel> state = _adState;
    UpdateModelCommand<IStateModel>([state](const Ref<IStateModel>& model) { model->SetAdStateModel(state); })
        .Execute()
        .Forget();
  }

  void SetPromotionState(const Ref<AdPromotion>& promotion, AdPromotionalState state) const {
    // State changes go through here rather than through SetState alone, since that would leave the
    // saved record behind.
    promotion->SetState(state);
    SaveAdState();
  }

  AdCohorts _currentCohort = AdCohorts::Zero;
  AssetReference _configReference;
  bool _isEnabled = false;
  // Unset means not loaded, or being replaced by a campaign's list; an empty list means loaded
  // with nothing to offer.
  std::optional<std::vector<Ref<AdPromotionalConfig>>> _promotionalConfigs;
  int _userLevel = 0;
  Subscriptions _disposable;
  Ref<AdStateModel> _adState;
  Ref<AdConfig> _config;
  Ref<Timer> _updateTimer;
  Ref<IAppLovinServiceProvider> _appLovinProvider;
  // Set from the moment an ad is opened until it is hidden or fails to display; null otherwise.
  Ref<AdPromotion> _showingPromotion;
  Ref<AdInterstitialProvider> _interstitialProvider;
  Ref<IStateModel> _stateModel;
  bool _needAlternativeConfigsUpdateCheck = true;
  Subscriptions _sdkHandlers;

  STORED(AdProvider, BaseProvider, _configReference);
};

REGISTER_STORED(AdProvider);

AdInterstitialProvider::AdInterstitialProvider(Ref<AdPromotionalConfig> config, Weak<AdProvider> adProvider)
    : _promotionalConfig(std::move(config)), _adProvider(std::move(adProvider)) {}

void AdInterstitialProvider::Start() {
  _disposable += Message::Advertising::UpdateAll::Subscribe(this, [this] { TryShow().Forget(); });
  _disposable += Message::Advertising::Update::Subscribe(this, [this](const Message::Advertising::Update& update) {
    if (update.Config == _promotionalConfig) TryShow().Forget();
  });
  // Comes after the subscriptions, so that an update from a trigger that fires straight away is
  // heard.
  if (const auto provider = _adProvider.Lock()) provider->InitTriggersForPromotion(AdPlacementType::Interstitial);
  TryShow().Forget();
}

void AdInterstitialProvider::Dispose() {
  _disposable = {};
  // Ends a TryShow that is still waiting for a gesture or for calm; dropping the subscriptions
  // only prevents new ones.
  _lifetime.Cancel();
  if (const auto provider = _adProvider.Lock()) provider->DeinitTriggersForPromotion(AdPlacementType::Interstitial);
}

// A video that came up while a finger was on a button cancelled its press: the tap was lost, or half done where the
// press had begun something. So the availability is asked only once the player rests, and the video shown only if
// they still do; a promotion that the check has started stays alive and is offered again by the next check. Nor does
// one come before the player has begun to play in this start: the first waits for a first touch of the town.
Task<> AdInterstitialProvider::TryShow() {
  // Set before the hold is tried: if another run has it, that run sees the flag and goes round
  // again in place of this call.
  _isAskedAgain = true;
  const auto trying = _trying.TryHold();
  if (!trying) co_return;
  const CancellationSource source = CancellationSource::Linked(Session::Token(), _lifetime.Token());
  const CancellationToken token = source.Token();
  while (std::exchange(_isAskedAgain, false)) {
    if (const auto abTests = Session::Service::TryGet<IAbTestLogicService>())
      if (const auto tutorial = abTests->TryGetModule<IUpdatedTutorialAbTestModule>())
        if (!co_await tutorial->IsHardTutorialEnded()) continue;
    token.ThrowIfCancelled();
    co_await _calm->WaitForFirstGesture(token);
    co_await _calm->WaitForCalm(token);
    // Locked only after the waits, which may be long, so that this run does not keep the provider
    // alive through them.
    const auto provider = _adProvider.Lock();
    if (!provider) co_return;
    const Ref<AdPromotion> promotion =
        co_await provider->TryGetAvailablePromotionalByPlacement(AdPlacementType::Interstitial);
    token.ThrowIfCancelled();
    if (!promotion || !Alive(provider)) continue;
    if (!_calm->IsCalm()) {
      // The next round waits for calm again before it checks, so this does not spin. No view is
      // used up, because views are counted only when the ad is opened.
      _isAskedAgain = true;
      continue;
    }
    provider->TryShowPromotion(promotion, nullptr, {}, false);
  }
}

// Holds once so long has passed since ads were first on for the player.
class CheckAdInitialTime final : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    const auto ads = Session::Provider::TryGet<IAdProvider>();
    const uint32_t initial = ads ? ads->AdInitialTime() : UINT32_MAX;
    co_return CheckResult{.Result = ServerNow() - initial >= _timeFromInitial};
  }

  // Seconds, counted inclusively: with 3600 and a first time of 1000 the condition first holds at
  // 4600, and with 0 it holds at once.
  uint32_t _timeFromInitial = 0;

  STORED(CheckAdInitialTime, BaseCondition, _timeFromInitial);
};

REGISTER_STORED(CheckAdInitialTime);

}  // namespace Tidewell
