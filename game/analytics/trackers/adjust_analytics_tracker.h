#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/analytics/trackers/analytics_tracker.h"
#include "game/core/configs/base_config.h"

namespace Tidewell {

struct Attribution;
class AnalyticsParameters;

enum class AdjustEnvironment { Sandbox, Production };
ENUM_NAMES(AdjustEnvironment, Sandbox, Production);

enum class AdjustLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };
ENUM_NAMES(AdjustLogLevel, Verbose, Debug, Info, Warn, Error, Assert, Suppress);

struct AdjustEventSerializableItem {
  std::string EventId;
  std::string Token;

  STORED_RECORD(EventId, Token);
};

// Which of the game's events the attribution service counts, and under which tokens.
class AdjustEventsMap final : public BaseConfig {
public:
  // Built at the first call; a repeated event id fails it.
  const std::map<std::string, std::string>& Map() const;

private:
  std::vector<AdjustEventSerializableItem> _events;
  mutable std::map<std::string, std::string> _map;
  mutable bool _isBuilt = false;

  STORED(AdjustEventsMap, BaseConfig, _events);
};

class IAdjustConfig : public virtual Object {
public:
  // The application's token; a deployment setting unless the config names one.
  virtual std::string AppToken() const = 0;
  virtual AdjustLogLevel LogLevel() const = 0;
  virtual AdjustEnvironment Environment() const = 0;
  virtual Ref<AdjustEventsMap> EventsMap() const = 0;
};

class AdjustConfig final : public BaseConfig, public IAdjustConfig {
public:
  std::string AppToken() const override;
  AdjustLogLevel LogLevel() const override { return _logLevel; }
  AdjustEnvironment Environment() const override { return _environment; }
  Ref<AdjustEventsMap> EventsMap() const override { return _eventsMap; }

private:
  std::string _appToken;
  AdjustLogLevel _logLevel = AdjustLogLevel::Info;
  AdjustEnvironment _environment = AdjustEnvironment::Sandbox;
  Ref<AdjustEventsMap> _eventsMap;

  STORED(AdjustConfig, BaseConfig, _appToken, _logLevel, _environment, _eventsMap);
};

// The attribution SDK: the events it has tokens for, purchases with their revenue, and what it learns of the device.
class AdjustAnalyticsTracker final : public BaseAnalyticTracker {
public:
  static constexpr char PURCHASE_EVENT_ID[] = "purchase";

  // Starts the SDK: its handlers lead back here.
  static Ref<AdjustAnalyticsTracker> Create(const Ref<IAdjustConfig>& config);

  explicit AdjustAnalyticsTracker(const Ref<IAdjustConfig>& config);

  void Send(const Ref<IAnalyticsEventContainer>& eventContainer) override;

  void TrackCommonEvent(const std::string& token, const AnalyticsParameters& parameters);
  void TrackPurchaseEvent(const std::string& token, const AnalyticsParameters& parameters);

  // The eight fields, each followed by "_".
  static std::string AttributionText(const Attribution& attribution);

private:
  void StartSdk(const Ref<IAdjustConfig>& config);
  void OnAdjustSessionSuccess(const std::string& adid);
  void OnAdjustSessionFailure(const std::string& message);
  void OnAttributionChanged(const Attribution& attribution);
  void OnEventSuccess(const std::string& token);
  void OnEventFailure(const std::string& token);
  void DeferredDeeplinkCallback(const std::string& link);

  std::map<std::string, std::string> _eventsMap;
};

// Hands the ad network's revenues to the attribution SDK.
namespace AdjustHelper {

struct AdInfo {
  double Revenue = 0;
  std::string NetworkName;
  std::string AdUnitIdentifier;
  std::string Placement;
};

void OnAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo);

}  // namespace AdjustHelper
}  // namespace Tidewell
