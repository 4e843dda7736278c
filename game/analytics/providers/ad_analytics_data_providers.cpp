/*
 * Turns advertising messages into analytics events through three providers. Two share a base that
 * builds the fields of a promotion or an ad type, adds the subtype and the network if there is
 * one, and sends the result; one of them follows the player's dealings with an offer, the other
 * the stages of mediation. The third stands apart from that base: it compares the counter in a
 * finished message with a list of milestones and puts the number into the event's name. Promotion
 * fields are read when the message arrives, so they show the state of that moment.
 */
#include <algorithm>
#include <array>

#include "game/analytics/advertising/ad_promotion.h"
#include "game/analytics/advertising/advertising_messages.h"
#include "game/analytics/advertising/app_lovin_service_provider.h"
#include "game/analytics/advertising/mediation_ad_info.h"
#include "game/analytics/data/base_analytics_data_provider.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/core/time/time_utils.h"
#include "game/location/config/location_config.h"
#include "game/location/lifecycle/i_location_service.h"

namespace Tidewell {

// What both reports on ads share: the fields that name a promotion or an ad type, and how an event is finished.
class AdEventsDataProvider : public LocationAwareAnalyticsDataProvider {
protected:
  static constexpr char AD_TYPE_KEY[] = "ad_type";
  static constexpr char PLACE_KEY[] = "source";
  static constexpr char COUNTER_KEY[] = "counter";
  static constexpr char AD_NETWORK_KEY[] = "ad_network";
  static constexpr char UNIT_KEY[] = "ad_unit";
  static constexpr char FAILURE_MESSAGE_KEY[] = "failure_message";

  static constexpr char INTERSTITIAL_UNDERWATER_LOADED_PLACEMENT[] = "underwater_loaded";
  static constexpr char INTERSTITIAL_LOCATION_LOADED_PLACEMENT[] = "location_loaded";
  static constexpr char INTERSTITIAL_BP_FARM_PLACEMENT[] = "bp_farm";
  static constexpr char INTERSTITIAL_FARM_SESSION_PLACEMENT[] = "farm_session";
  static constexpr char INTERSTITIAL_UNKNOWN_PLACEMENT[] = "unknown";

  // How long the player must have stayed in the town for an interstitial to count as one of the farm session.
  static constexpr Seconds FARM_SESSION_TIME{500};

  // Looked up at each call and not held, so an event made while there is no such provider carries
  // an empty unit and is still sent.
  std::string UnitOf(AdType type) const {
    const auto bridge = Session::Provider::TryGet<IAppLovinServiceProvider>();
    return bridge ? bridge->GetAdUnitByType(type) : std::string();
  }

  // Fields that the caller passes in come first in the event, and none may use a key added here,
  // since Add throws on a duplicate. The promotion must not be null; the callers check that.
  AnalyticsParameters PromotionBlock(const Ref<AdPromotion>& promotion, AnalyticsParameters parameters = {}) const {
    const AdType type = promotion->Config()->Type();
    parameters.Add(PLACE_KEY, GetPlace(promotion));
    parameters.Add(AD_TYPE_KEY, EnumName(type));
    parameters.Add(COUNTER_KEY, static_cast<int32_t>(promotion->StateModel()->ShowedCount));
    parameters.Add(UNIT_KEY, UnitOf(type));
    return parameters;
  }

  // For messages that name an ad type and no promotion: the place and the counter are not known
  // there and are left out.
  AnalyticsParameters TypeBlock(AdType type) const {
    AnalyticsParameters parameters;
    parameters.Add(AD_TYPE_KEY, EnumName(type));
    parameters.Add(UNIT_KEY, UnitOf(type));
    return parameters;
  }

  // The last step for the events of both derived providers. The parameters must not hold a subtype
  // or a network yet. SendEvent puts in the provider's stored event id and calls the virtual
  // overload, so the events of one provider share an id and the subtype tells them apart.
  void Complete(AnalyticsParameters parameters, const std::string& subtype,
                const Ref<MediationAdInfo>& info = nullptr) {
    parameters.Add(SUBTYPE_KEY, subtype);
    if (info) parameters.Add(AD_NETWORK_KEY, info->NetworkName());
    SendEvent(std::move(parameters));
  }

  // A promotion's block, finished; nothing without a promotion.
  void SendForPromotion(const Ref<AdPromotion>& promotion, const std::string& subtype,
                        const Ref<MediationAdInfo>& info = nullptr) {
    if (!promotion) return;
    Complete(PromotionBlock(promotion), subtype, info);
  }

  // Where the player is when an interstitial plays; the placement's own name for the others.
  std::string GetPlace(const Ref<AdPromotion>& promotion) const {
    const AdPlacementType placement = promotion->Config()->PlacementType();
    if (placement != AdPlacementType::Interstitial) return EnumName(placement);
    // The location service is held only while the provider runs, so the place has an answer for
    // the time without it.
    if (!_locationService) return INTERSTITIAL_UNKNOWN_PLACEMENT;
    const auto config = _locationService->GetCurrentLocationConfig();
    // A missing configuration counts as the town, so the checks of time and previous location
    // below still apply.
    const LocationType type = config ? config->GetLocationType() : LocationType::Town;
    // Under water has to be tested first, because the next line takes in every type but the town.
    if (type == LocationType::UnderWater) return INTERSTITIAL_UNDERWATER_LOADED_PLACEMENT;
    if (type != LocationType::Town) return INTERSTITIAL_LOCATION_LOADED_PLACEMENT;
    // The time goes before the previous location. A player back from a battle pass location gives
    // "bp_farm" at 120 seconds in the town, but "farm_session" from 500 seconds on; at 120 seconds
    // after any other location the answer is "unknown".
    if (_locationService->TimeInLocation() >= FARM_SESSION_TIME) return INTERSTITIAL_FARM_SESSION_PLACEMENT;
    const auto& previous = _locationService->PreviousLoadedLocationConfig();
    if (previous && previous->GetLocationType() == LocationType::BattlePass) return INTERSTITIAL_BP_FARM_PLACEMENT;
    return INTERSTITIAL_UNKNOWN_PLACEMENT;
  }

  STORED(AdEventsDataProvider, LocationAwareAnalyticsDataProvider);
};

REGISTER_STORED(AdEventsDataProvider);

// What the player does with the offers of videos.
class AdAnalyticsDataProvider final : public AdEventsDataProvider {
  // Ties each message to one subtype. The handlers capture this and read the subtype when a
  // message arrives, not when they subscribe.
  std::vector<Subscription> GetMessagesForRegistering() override {
    namespace Ads = Message::Advertising;
    std::vector<Subscription> subscriptions;
    subscriptions.push_back(On<Ads::UiElementShown>(
        [this](const auto& message) { SendForPromotion(message.Promotion, _showPlacementKey); }));
    subscriptions.push_back(
        On<Ads::UiTap>([this](const auto& message) { SendForPromotion(message.Promotion, _clickKey); }));
    subscriptions.push_back(
        On<Ads::Open>([this](const auto& message) { SendForPromotion(message.Promotion, _watchKey); }));
    // The finished message brings the ad's info, which adds the network to the event; the show,
    // click, watch and interrupted events go without it.
    subscriptions.push_back(On<Ads::Finished>(
        [this](const auto& message) { SendForPromotion(message.Promotion, _watchSuccessKey, message.AdInfo); }));
    subscriptions.push_back(
        On<Ads::Interrupted>([this](const auto& message) { SendForPromotion(message.Promotion, _alertInternetKey); }));
    // The error has to be in the parameters before the promotion's block is added, which
    // SendForPromotion has no way to do. The null check is therefore repeated here, as
    // PromotionBlock reads the promotion at once.
    subscriptions.push_back(On<Ads::FailedDisplayError>([this](const auto& message) {
      if (!message.Promotion) return;
      AnalyticsParameters parameters;
      parameters.Add(FAILURE_MESSAGE_KEY, message.ErrorType);
      Complete(PromotionBlock(message.Promotion, std::move(parameters)), _watchFailureKey, message.AdInfo);
    }));
    return subscriptions;
  }

  std::string _showPlacementKey = "show";
  std::string _clickKey = "click";
  std::string _watchKey = "watch";
  std::string _watchFailureKey = "watch_failure";
  std::string _watchSuccessKey = "watch_success";
  std::string _alertInternetKey = "alert_internet";

  STORED(AdAnalyticsDataProvider, AdEventsDataProvider);
};

REGISTER_STORED(AdAnalyticsDataProvider);

// The life of the ad network's ads: starting, loading, showing, tapping, closing and paying.
class AdApplovinAnalyticsDataProvider final : public AdEventsDataProvider {
  std::vector<Subscription> GetMessagesForRegistering() override {
    namespace Ads = Message::Advertising;
    namespace Mediation = Message::Advertising::Mediation;
    std::vector<Subscription> subscriptions;
    // Starting up concerns no single ad, so both of these events begin with an empty block and get
    // just their subtype here.
    subscriptions.push_back(On<Mediation::Initialize>([this](const auto&) { Complete({}, _initializeKey); }));
    subscriptions.push_back(
        On<Mediation::InitializedSuccess>([this](const auto&) { Complete({}, _initializeSuccessKey); }));
    subscriptions.push_back(
        On<Mediation::Load>([this](const auto& message) { SendForPromotion(message.Promotion, _loadKey); }));
    // A load is asked for a promotion but answered for an ad type. So "load" has a place and a
    // counter, while "load_success" and "load_failure" have only the type and the unit, and of
    // these two only the success names the network.
    subscriptions.push_back(On<Mediation::LoadSuccess>(
        [this](const auto& message) { Complete(TypeBlock(message.AdType), _loadSuccessKey, message.AdInfo); }));
    subscriptions.push_back(On<Mediation::LoadFailed>(
        [this](const auto& message) { Complete(TypeBlock(message.AdType), _loadFailureKey); }));
    subscriptions.push_back(
        On<Mediation::Display>([this](const auto& message) { SendForPromotion(message.Promotion, _displayKey); }));
    subscriptions.push_back(On<Mediation::DisplaySuccess>(
        [this](const auto& message) { SendForPromotion(message.Promotion, _displaySuccessKey, message.AdInfo); }));
    subscriptions.push_back(On<Mediation::Clicked>(
        [this](const auto& message) { SendForPromotion(message.Promotion, _clickKey, message.AdInfo); }));
    subscriptions.push_back(On<Mediation::Dismiss>(
        [this](const auto& message) { SendForPromotion(message.Promotion, _dismissKey, message.AdInfo); }));
    // The reward and the cancelling come from the general advertising messages, unlike the
    // mediation messages above, but take the same path through SendForPromotion.
    subscriptions.push_back(On<Ads::Reward>(
        [this](const auto& message) { SendForPromotion(message.Promotion, _rewardKey, message.AdInfo); }));
    subscriptions.push_back(
        On<Ads::Canceled>([this](const auto& message) { SendForPromotion(message.Promotion, _canceledKey); }));
    return subscriptions;
  }

  std::string _initializeKey = "initialize";
  std::string _initializeSuccessKey = "initialize_success";
  std::string _loadKey = "load";
  std::string _loadSuccessKey = "load_success";
  std::string _loadFailureKey = "load_failure";
  std::string _displayKey = "display";
  std::string _displaySuccessKey = "display_success";
  std::string _clickKey = "click";
  std::string _dismissKey = "dismiss";
  std::string _rewardKey = "reward";
  std::string _canceledKey = "canceled";

  STORED(AdApplovinAnalyticsDataProvider, AdEventsDataProvider);
};

REGISTER_STORED(AdApplovinAnalyticsDataProvider);

// The milestones of ads watched to their end, for the attribution: the first, the fifth and so on up to the 200th.
class AdAdjustAnalyticsProvider final : public BaseAnalyticsDataProvider {
  Task<> OnRun() override {
    // Subscriptions are made when the provider starts, and OnFinished uses the time service
    // without a null check, so the service must be there before the base runs.
    _timeService = co_await Session::Service::RunAndGet<ITimeService>();
    co_await BaseAnalyticsDataProvider::OnRun();
  }

  void OnRelease() override {
    // The reverse of OnRun: the service is dropped only after the base has been released, so a
    // handler that runs until then still finds it.
    BaseAnalyticsDataProvider::OnRelease();
    _timeService = nullptr;
  }

  std::vector<Subscription> GetMessagesForRegistering() override {
    std::vector<Subscription> subscriptions;
    subscriptions.push_back(On<Message::Advertising::Finished>([this](const auto& message) { OnFinished(message); }));
    return subscriptions;
  }

  // The count comes with the message; nothing is counted here. A counter of 5 sends "ads_stats_5",
  // and a counter of 6 sends nothing.
  void OnFinished(const Message::Advertising::Finished& message) {
    if (!message.Promotion || std::ranges::find(_trackedAdsCounter, message.Counter) == _trackedAdsCounter.end())
      return;
    AnalyticsParameters parameters;
    // The type goes out as a number here, while the other two providers send its name. The cast is
    // needed because a parameter is built as exactly the type it is given, and the enum is not one
    // that AnalyticsValue can hold.
    parameters.Add("type", static_cast<int32_t>(message.Promotion->Config()->Type()));
    parameters.Add("timestamp", static_cast<uint32_t>(TimeUtils::GetTimestamp(_timeService->CurrentTime())));
    SendEvent("ads_stats_" + std::to_string(message.Counter), std::move(parameters));
  }

  // The size must match the list. A larger one would fill the rest with zeros, and a counter of 0
  // would then pass as a milestone.
  std::array<int, 7> _trackedAdsCounter{1, 5, 10, 20, 50, 100, 200};
  Ref<ITimeService> _timeService;

  STORED(AdAdjustAnalyticsProvider, BaseAnalyticsDataProvider);
};

REGISTER_STORED(AdAdjustAnalyticsProvider);

}  // namespace Tidewell
