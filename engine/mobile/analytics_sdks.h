#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json.h"
#include "engine/loop/engine.h"
#include "engine/scene/component.h"

namespace Tidewell {

using SdkParameters = std::vector<std::pair<std::string, std::string>>;

// The desktop's stand-ins for the analytics SDKs of a phone. Each hands what it was given to the collector at
// Deployment::SdkServerUrl, as the real ones report to their services, and keeps what cannot be delivered yet for a
// little later. Their callbacks reach the game on the main thread, in a later frame.

// What the attribution service says brought the player.
struct Attribution {
  std::optional<std::string> Network, TrackerName, TrackerToken, Adid, Adgroup, Campaign, ClickLabel, Creative;

  static Attribution FromJson(const Json& json);
};

struct AttributionSdkConfig {
  std::string AppToken;
  std::string Environment = "sandbox";
  std::string LogLevel = "Info";
  std::string UrlStrategy;
  bool LaunchDeferredDeeplink = true;
  bool EventBuffering = false;
  bool SendInBackground = false;

  std::function<void(const std::string&)> OnLog;
  std::function<void(const std::string& adid)> OnSessionSuccess;
  std::function<void(const std::string& message)> OnSessionFailure;
  std::function<void(const Attribution&)> OnAttributionChanged;
  std::function<void(const std::string& token)> OnEventSuccess;
  std::function<void(const std::string& token)> OnEventFailure;
  std::function<void(const std::string& link)> OnDeferredDeeplink;
};

struct AttributionEvent {
  std::string Token;
  SdkParameters CallbackParameters;
  std::optional<double> Revenue;
  std::string Currency;
  std::string TransactionId;
};

struct AdRevenue {
  std::string Source;
  double Revenue = 0;
  std::string Currency = "USD";
  std::string Network;
  std::string Unit;
  std::string Placement;
};

// The SDK's piece on the game's scene object, with the settings that the game set on it.
class AttributionSdkComponent final : public Component {
public:
  std::string AppToken;
  std::string Environment;
  std::string LogLevel;
};

// Starts once per process. A later start, as after a reload, only takes the new handlers.
struct AttributionSdk {
  static void Start(AttributionSdkConfig config);
  static bool IsStarted();
  // Sets the key's value in the parameters that every session report carries.
  static void AddSessionCallbackParameter(const std::string& key, const std::string& value);
  static const SdkParameters& SessionCallbackParameters();
  static void TrackEvent(AttributionEvent event);
  static void TrackAdRevenue(AdRevenue revenue);

  // The device's advertising id, in a later frame.
  static void RequestAdvertisingId(std::function<void(const std::string&)> onAnswer);
};

struct MobileAnalyticsSdk {
  static void LogEvent(const std::string& name, const SdkParameters& parameters);
};

// The social network's app events.
struct AppEvents {
  static void LogEvent(const std::string& name, const SdkParameters& parameters);
  static void LogPurchase(float price, const std::string& currency, const SdkParameters& parameters);
};

// Hears each call into the SDKs above by its name ("AttributionSdk.TrackEvent"), as the call begins: for whoever
// needs to see what the game holds open around it. One listener at a time; none by default.
struct AnalyticsSdkCalls {
  static void SetListener(std::function<void(std::string_view call)> listener);
};

// The app set id of a device without its store's services: random, made once and kept.
std::string DesktopAppSetId();

}  // namespace Tidewell
