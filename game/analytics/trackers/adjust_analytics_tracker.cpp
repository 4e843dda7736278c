/*
 * Links the game's analytics to the Adjust attribution SDK, in both directions. Create builds a
 * tracker with its own copy of the events map, then StartSdk prepares the scene component, wires
 * the handlers and starts the SDK. Send finds the token for an event id and treats purchases apart
 * from other events. What the SDK reports back is logged or published as messages, and a campaign
 * is also written to the player's state. Ad revenue goes straight to the SDK through AdjustHelper,
 * with neither tracker nor token.
 */
#include "game/analytics/trackers/adjust_analytics_tracker.h"

#include "base/deployment/deployment.h"
#include "base/text/format.h"
#include "engine/mobile/analytics_sdks.h"
#include "engine/scene/scene.h"
#include "game/analytics/events/analytics_event_container.h"
#include "game/analytics/trackers/attribution_messages.h"
#include "game/core/crash/crash_capture_transaction.h"
#include "game/core/global/analytics_constants.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/network/transport/log_masking.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "game/services/device/device_service.h"

namespace Tidewell {
namespace {

// The attribution SDK's name for revenues that come through our ad network.
constexpr char AD_REVENUE_SOURCE[] = "mediation";

// Null means either that the key is missing or that its value has another type: a revenue stored
// as an integer is not found as a double. The pointer leads into the parameters, so it must not
// outlive them.
template <class T>
const T* FindAs(const AnalyticsParameters& parameters, std::string_view key) {
  const AnalyticsValue* value = parameters.Find(key);
  return value ? std::get_if<T>(value) : nullptr;
}

// The attribution may come before the farm has been read.
Task<> KeepCampaign(std::string campaign) {
  // The campaign is taken by value because this coroutine may go on after its caller, and the
  // caller's text, are gone.
  co_await Session::Service::RunAndGet<IProfileService>();
  co_await UpdateModelCommand<IStateModel>([campaign](const Ref<IStateModel>& state) {
    state->SetAdjustCampaign(campaign);
  }).Execute();
}

}  // namespace

// Builds into a local map and stores it only when complete. With the ids "a", "b", "a" the third
// item throws, _map stays empty and _isBuilt false, so the next call tries again and fails the
// same way.
const std::map<std::string, std::string>& AdjustEventsMap::Map() const {
  if (_isBuilt) return _map;
  std::map<std::string, std::string> map;
  for (const AdjustEventSerializableItem& item : _events)
    if (!map.emplace(item.EventId, item.Token).second)
      throw Error("An item with the same key has already been added. Key: " + item.EventId);
  _map = std::move(map);
  _isBuilt = true;
  return _map;
}

REGISTER_STORED(AdjustEventsMap);

std::string AdjustConfig::AppToken() const {
  // The config's own token wins; the deployment's is used only when that is empty.
  return _appToken.empty() ? Deployment::Current().AttributionAppToken : _appToken;
}

REGISTER_STORED(AdjustConfig);

Ref<AdjustAnalyticsTracker> AdjustAnalyticsTracker::Create(const Ref<IAdjustConfig>& config) {
  // The whole set-up, from the events map to the SDK's start; a repeated event id ends it with no tracker.
  const CrashCaptureScope transaction("AdjustAnalyticsTracker Constructor");
  const auto tracker = New<AdjustAnalyticsTracker>(config);
  // StartSdk makes a Weak of the tracker for the SDK's handlers, so it runs here, on a finished
  // object that a Ref already holds, and not in the constructor.
  tracker->StartSdk(config);
  return tracker;
}

// The map is copied, so Send does not depend on the config later. Without an events map the copy
// is empty, and each Send ends in the log as an event without a token.
AdjustAnalyticsTracker::AdjustAnalyticsTracker(const Ref<IAdjustConfig>& config)
    : _eventsMap(config->EventsMap() ? config->EventsMap()->Map() : std::map<std::string, std::string>()) {}

void AdjustAnalyticsTracker::StartSdk(const Ref<IAdjustConfig>& config) {
  // The SDK's object outlives every session, as the SDK does: a later start, after a reload, finds it again.
  Ref<AttributionSdkComponent> component = Scene::FindFirst<AttributionSdkComponent>(Inactive::Include);
  if (!component) {
    const auto object = SceneObject::Create("Adjust");
    object->KeepOnSceneLoad();
    component = object->AddComponent<AttributionSdkComponent>();
  }
  // Written to a found component as well as to a new one, so that after a reload it shows the
  // present config.
  component->Environment = EnumName(config->Environment());
  component->LogLevel = EnumName(config->LogLevel());
  component->AppToken = config->AppToken();

  // The SDK can call back after the tracker is gone. A weak reference does not keep the tracker
  // alive, and a late call then does nothing.
  const Weak<AdjustAnalyticsTracker> self(this);
  // Turns a method of the tracker into a handler. Lock holds the tracker for the length of the
  // call; a method used here must take exactly one argument.
  const auto call = [self](auto method) {
    return [self, method](const auto& argument) {
      if (const auto tracker = self.Lock()) ((*tracker).*method)(argument);
    };
  };
  AttributionSdkConfig sdkConfig{
      .AppToken = config->AppToken(),
      .Environment = EnumName(config->Environment()),
      .LogLevel = EnumName(config->LogLevel()),
      .UrlStrategy = "india",
      .LaunchDeferredDeeplink = true,
      .EventBuffering = false,
      .SendInBackground = false,
      .OnLog = [](const std::string& line) { Log::Info(line, LogTag::Analytic); },
      .OnSessionSuccess = call(&AdjustAnalyticsTracker::OnAdjustSessionSuccess),
      .OnSessionFailure = call(&AdjustAnalyticsTracker::OnAdjustSessionFailure),
      .OnAttributionChanged = call(&AdjustAnalyticsTracker::OnAttributionChanged),
      .OnEventSuccess = call(&AdjustAnalyticsTracker::OnEventSuccess),
      .OnEventFailure = call(&AdjustAnalyticsTracker::OnEventFailure),
      .OnDeferredDeeplink = call(&AdjustAnalyticsTracker::DeferredDeeplinkCallback),
  };
  Log::Info(Format("AdjustAnalyticsTracker initialized. Environment: {}, log level: {}", sdkConfig.Environment,
                   sdkConfig.LogLevel),
            LogTag::Analytic);
  // Added before Start, so that it is in place when the SDK begins its work. Without the device
  // service the SDK still starts, only without this parameter.
  if (const auto device = Session::Service::TryGet<IDeviceService>())
    AttributionSdk::AddSessionCallbackParameter("customer_user_id", device->DeviceId());
  else
    Log::Error("DeviceService on Adjust start is null");
  // The config is moved away, so anything that reads it, like the log line above, has to come
  // earlier.
  AttributionSdk::Start(std::move(sdkConfig));
}

void AdjustAnalyticsTracker::Send(const Ref<IAnalyticsEventContainer>& eventContainer) {
  const auto found = _eventsMap.find(eventContainer->EventId());
  // The token is looked up before the kind of event is considered, so a purchase too needs its
  // entry in the events map; an event without one is dropped.
  if (found == _eventsMap.end()) return Log::Error("Cannot find Adjust event token for: " + eventContainer->EventId());
  if (eventContainer->EventId() == PURCHASE_EVENT_ID)
    TrackPurchaseEvent(found->second, eventContainer->Parameters());
  else
    TrackCommonEvent(found->second, eventContainer->Parameters());
}

void AdjustAnalyticsTracker::TrackCommonEvent(const std::string& token, const AnalyticsParameters& parameters) {
  namespace Events = Global::Analytics::Events;
  const CrashCaptureScope transaction("AdjustAnalyticsTracker TrackCommonEvent");
  Log::Info("AdjustAnalyticsTracker send event token: " + token);
  AttributionEvent event{.Token = token};
  // Only the type and the timestamp go along, each if present; the other parameters do not reach
  // the SDK.
  for (const char* key : {Events::TYPE, Events::TIMESTAMP})
    if (const AnalyticsValue* value = parameters.Find(key))
      event.CallbackParameters.emplace_back(key, AnalyticsValueText::Of(*value));
  AttributionSdk::TrackEvent(std::move(event));
}

void AdjustAnalyticsTracker::TrackPurchaseEvent(const std::string& token, const AnalyticsParameters& parameters) {
  namespace Events = Global::Analytics::Events;
  const auto* currency = FindAs<std::string>(parameters, Events::CURRENCY);
  const auto* transactionId = FindAs<std::string>(parameters, Events::TRANSACTION_ID);
  const auto* revenue = FindAs<double>(parameters, Events::REVENUE);
  // All three values are required in exactly these types. The check comes before the tracking, so
  // a purchase is never sent without its revenue or currency.
  if (!currency || !transactionId || !revenue) throw Error("Track purchase event failure. Key not exist in dictionary");
  Log::Info(Format("{} send event token: {}, revenue: {}, currency: {}, transactionId: {}", "AdjustAnalyticsTracker",
                   token, *revenue, *currency, LogMasking::MaskIdentifier(*transactionId)));
  const CrashCaptureScope transaction("AdjustAnalyticsTracker TrackPurchaseEvent");
  AttributionSdk::TrackEvent(
      {.Token = token, .Revenue = *revenue, .Currency = *currency, .TransactionId = *transactionId});
}

std::string AdjustAnalyticsTracker::AttributionText(const Attribution& a) {
  std::string text;
  // The order is part of the result and absent fields keep their place. With Network "net" and
  // Campaign "c1" alone the text is "net_____c1___": eight underscores, one for each field.
  for (const auto* field :
       {&a.Network, &a.TrackerName, &a.TrackerToken, &a.Adid, &a.Adgroup, &a.Campaign, &a.ClickLabel, &a.Creative})
    text += field->value_or("") + "_";
  return text;
}

void AdjustAnalyticsTracker::OnAdjustSessionSuccess(const std::string& adid) {
  Message::Attribution::AdidReceived::Publish(adid);
}

void AdjustAnalyticsTracker::OnAdjustSessionFailure(const std::string& message) {
  Log::Info("AdjustAnalyticsTracker failed send session: " + message);
}

void AdjustAnalyticsTracker::OnAttributionChanged(const Attribution& attribution) {
  // Two texts are made: this full one is published, while the log gets a second one, built from
  // the same fields with the device id masked.
  const std::string text = AttributionText(attribution);
  // The text carries the attribution's own device id.
  Log::Info(
      "Adjust. OnAttributionChanged: " +
      AttributionText(
          {attribution.Network, attribution.TrackerName, attribution.TrackerToken,
           attribution.Adid ? std::optional<std::string>(LogMasking::MaskIdentifier(*attribution.Adid)) : std::nullopt,
           attribution.Adgroup, attribution.Campaign, attribution.ClickLabel, attribution.Creative}));
  Message::Attribution::AttributionReceived::Publish(text);
  // An empty campaign is not written, so one saved earlier stays. Forget lets the saving go on by
  // itself, as this handler does not wait.
  if (const std::string campaign = attribution.Campaign.value_or(""); !campaign.empty())
    KeepCampaign(campaign).Forget();
}

void AdjustAnalyticsTracker::OnEventSuccess(const std::string& token) {
  Log::Info("AdjustAnalyticsTracker success event: " + token, LogTag::Analytic);
}

void AdjustAnalyticsTracker::OnEventFailure(const std::string& token) {
  Log::Error("AdjustAnalyticsTracker failure event: " + token, LogTag::Analytic);
}

void AdjustAnalyticsTracker::DeferredDeeplinkCallback(const std::string& link) {
  // The link is only logged here; opening it is left to the SDK through LaunchDeferredDeeplink.
  Log::Info("Adjust. Deffered deeplink url: " + link);
}

// The unit sent is the one inside adInfo; the separate id is not used. The currency is fixed, so
// Revenue has to be in US dollars.
void AdjustHelper::OnAdRevenuePaidEvent(const std::string&, const AdInfo& adInfo) {
  AttributionSdk::TrackAdRevenue({.Source = AD_REVENUE_SOURCE,
                                  .Revenue = adInfo.Revenue,
                                  .Currency = "USD",
                                  .Network = adInfo.NetworkName,
                                  .Unit = adInfo.AdUnitIdentifier,
                                  .Placement = adInfo.Placement});
}

}  // namespace Tidewell
