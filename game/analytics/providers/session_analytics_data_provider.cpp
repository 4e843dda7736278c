/*
 * Reports the session's events, the attribution results and the frame rate. OnRun collects the
 * consumable configs and the services first, and the handlers then read the services without null
 * checks. SessionMessage maps a session message to a subtype, adds the general fields, and passes
 * one parameter set through the device, consumable and additional steps before sending it once.
 * Two small helpers write the consumable counts and the time since the start as text.
 */
#include "base/text/format.h"
#include "game/analytics/analytics_messages.h"
#include "game/analytics/analytics_service.h"
#include "game/analytics/data/base_analytics_data_provider.h"
#include "game/analytics/events/session_event_type.h"
#include "game/analytics/trackers/attribution_messages.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/messages/device_messages.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/network/network_service.h"
#include "game/profile/state/state_model.h"
#include "game/services/device/device_service.h"

namespace Tidewell {
namespace {

// The counts of the consumables that the session's report names, in their order.
struct ConsumablesParameter {
  // A list of pairs, not a map, so the text keeps the order in which the uids were added; an empty
  // list gives {}.
  std::vector<std::pair<std::string, int32_t>> Counts;

  // "{a=3,b=0}"
  std::string Text() const {
    std::string text = "{";
    for (size_t index = 0; index < Counts.size(); ++index)
      text += (index ? "," : "") + Counts[index].first + "=" + std::to_string(Counts[index].second);
    return text + "}";
  }
};

}  // namespace

// "[d.]hh:mm:ss[.fffffff]"
std::string SessionTimeFromStartText(TimeSpan span) {
  // By the divisor below, 10,000,000 ticks make a second. A span of 937,845,000,000 ticks is
  // 93,784 seconds with a fraction of 5,000,000, and gives 1.02:03:04.5000000.
  const int64_t ticks = span.count();
  const int64_t totalSeconds = ticks / 10'000'000;
  const int64_t fraction = ticks % 10'000'000;
  const int64_t days = totalSeconds / 86'400;
  // Days and fraction appear only when they are not zero, so the length of the text varies:
  // exactly five seconds give 00:00:05.
  std::string text = days ? std::to_string(days) + "." : "";
  text += Format("{:02}:{:02}:{:02}", totalSeconds / 3600 % 24, totalSeconds / 60 % 60, totalSeconds % 60);
  // The leading zeros matter because the fraction counts ticks: 50,000 of them must read .0050000,
  // not .50000.
  if (fraction) text += Format(".{:07}", fraction);
  return text;
}

// The start of a session, with a picture of the device and of the player's purse; and what the attribution service
// and the frame counter report.
class SessionAnalyticsDataProvider final : public KwlAnalyticsDataProvider {
  // What the handlers use is taken before the base run is awaited. The services are fetched with
  // Get, without awaiting their start, so they have to be available already.
  Task<> OnRun() override {
    _diamondConfig = Global::Config::Consumable::GetDiamondConfig();
    _coinConfig = Global::Config::Consumable::GetCoinConfig();
    _energyConfig = Global::Config::Consumable::GetEnergyConfig();
    _oxygenConfig = Global::Config::Consumable::GetOxygenConfig();
    _deviceService = Session::Service::Get<IDeviceService>();
    _sessionTimeService = Session::Service::Get<ITimeService>();
    _sessionNetworkService = Session::Service::Get<INetworkService>();
    co_await KwlAnalyticsDataProvider::OnRun();
  }

  // The base is released first, so the references the handlers rely on are cleared only
  // afterwards.
  void OnRelease() override {
    KwlAnalyticsDataProvider::OnRelease();
    _diamondConfig = _coinConfig = _energyConfig = _oxygenConfig = nullptr;
    _deviceService = nullptr;
    _sessionTimeService = nullptr;
    _sessionNetworkService = nullptr;
  }

  std::vector<Subscription> GetMessagesForRegistering() override {
    std::vector<Subscription> subscriptions;
    subscriptions.push_back(
        On<Message::Other::SessionEvent>([this](const auto& message) { SessionMessage(message.Type); }));
    subscriptions.push_back(On<Message::Attribution::AdidReceived>([this](const auto& message) {
      AnalyticsParameters parameters;
      // The same string is both the subtype and the key of the id, so changing it alters both.
      parameters.Add(SUBTYPE_KEY, _adjustIdKey);
      parameters.Add(_adjustIdKey, message.AttributionId);
      SendEvent(std::move(parameters));
    }));
    subscriptions.push_back(On<Message::Attribution::AttributionReceived>([this](const auto& message) {
      AnalyticsParameters parameters;
      parameters.Add(SUBTYPE_KEY, _adjustKey);
      parameters.Add(_referrefKey, message.Refferer);
      SendEvent(std::move(parameters));
    }));
    subscriptions.push_back(On<Message::Device::Fps>([this](const auto& message) {
      AnalyticsParameters parameters;
      parameters.Add(SUBTYPE_KEY, _fpsType);
      // The casts drop any fraction, so a median of 59.9 is sent as 59.
      parameters.Add(_fpsMedianKey, static_cast<int32_t>(message.MedianFps));
      parameters.Add(_fpsAverageKey, static_cast<int32_t>(message.AverageFps));
      // By its name, as the session's report gives it ("deviceName"), not by its model.
      parameters.Add(_device, _deviceService->DeviceName());
      parameters.Add(_deviceManufacturer, _deviceService->Manufacturer());
      SendEvent(std::move(parameters));
    }));
    return subscriptions;
  }

  // Builds the whole session report; ads_id, launch and started are filled by the same steps and
  // differ by the subtype.
  void SessionMessage(SessionEventType type) {
    std::string subtype;
    switch (type) {
      case SessionEventType::AdsId:
        subtype = _adsIdSubtype;
        break;
      case SessionEventType::Launch:
        subtype = _launchSubType;
        break;
      case SessionEventType::Started:
        subtype = _startSubtype;
        break;
      default:
        // An unknown type is logged and nothing is sent, so a new enum value needs a case here
        // before it is reported.
        return Log::Error(Format("No such session event type: {}", static_cast<int>(type)));
    }
    AnalyticsParameters parameters;
    parameters.Add(SUBTYPE_KEY, subtype);
    parameters.Add(_adsIdKey, AnalyticsService->AdvertisingId());
    parameters.Add(_timeFromStartKey, SessionTimeFromStartText(_sessionTimeService->TimeFromStart()));
    // This flag and the next two fields are constants and say nothing about the device at hand.
    parameters.Add(_useDownscaleTextureKey, false);
    parameters.Add(_abTestKey, false);
    parameters.Add(_deviceYearKey, int32_t{0});
    AddDeviceParameters(parameters);
    AddConsumableParameters(parameters);
    AddAdditionalParameters(parameters);
    SendEvent(std::move(parameters));
  }

  void AddDeviceParameters(AnalyticsParameters& parameters) const {
    const IDeviceService& device = *_deviceService;
    parameters.Add(_initialDeviceIdKey, device.DeviceId());
    parameters.Add(_fullScreenHeightKey, static_cast<int32_t>(device.ScreenSize().Y));
    parameters.Add(_fullScreenWidthKey, static_cast<int32_t>(device.ScreenSize().X));
    parameters.Add(_screenDpiKey, device.ScreenDpi());
    parameters.Add(_osNameKey, device.OsName());
    parameters.Add(_osFullKey, device.OsFullName());
    parameters.Add(_osVersionKey, device.OsVersion());
    parameters.Add(_deviceKey, device.Device());
    parameters.Add(_installerPackageNameKey, device.InstallerPackageName());
    parameters.Add(_totalRam, std::to_string(device.SystemMemorySize()));
    // These two keys are left out when the device gives no value, while the fields above are added
    // without such a check.
    if (!device.Manufacturer().empty()) parameters.Add(_deviceManufacturerKey, device.Manufacturer());
    if (!device.DeviceName().empty()) parameters.Add(_deviceNameKey, device.DeviceName());
  }

  void AddConsumableParameters(AnalyticsParameters& parameters) const {
    // A missing config counts as 0, so the four purse keys are in each session report.
    const auto count = [](const Ref<ItemConsumableConfig>& config) {
      return static_cast<int32_t>(config ? ConsumableUtility::GetConsumableCount(config->Uid()) : 0);
    };
    parameters.Add(_gemsKey, count(_diamondConfig));
    parameters.Add(_coinsKey, count(_coinConfig));
    parameters.Add(_energyKey, count(_energyConfig));
    parameters.Add(_oxygenKey, count(_oxygenConfig));
    ConsumablesParameter consumables;
    // The uids come from _consumables in its order, and each gets an entry even at a count of 0.
    for (const std::string& uid : _consumables)
      consumables.Counts.emplace_back(uid, ConsumableUtility::GetConsumableCount(uid));
    parameters.Add(_consumablesKey, consumables.Text());
  }

  void AddAdditionalParameters(AnalyticsParameters& parameters) const {
    parameters.Add(_languageKey, _stateModel->Locale());
    // Pairs of the event's key and the network variable that fills it. The key deviceID thus
    // carries the variable userId, while the device's own id goes out as initialDeviceID in
    // AddDeviceParameters.
    const std::pair<std::string, std::string> variables[] = {
        {_deviceIdKey, "userId"}, {_chinaKey, "china"}, {"region", "region"}};
    // A variable that the network service does not return leaves its key out of the event.
    for (const auto& [key, variable] : variables)
      if (const auto value = _sessionNetworkService->TryGetVariable(variable)) parameters.Add(key, *value);
  }

  std::string _adsIdSubtype = "ads_id";
  std::string _launchSubType = "launch";
  std::string _startSubtype = "started";
  std::string _adjustIdKey = "adjust_id";
  std::string _adjustKey = "adjust";
  std::string _referrefKey = "referrer";
  std::string _fpsType = "fps";
  std::string _fpsMedianKey = "fpsMedian";
  std::string _fpsAverageKey = "fpsAVG";
  // Holds the same text as _deviceKey but belongs to the frame rate event, where it carries
  // DeviceName(); the session report puts Device() under that text.
  std::string _device = "device";
  std::string _deviceManufacturer = "deviceManufacturer";
  std::string _adsIdKey = "adsID";
  std::string _timeFromStartKey = "timeFromStart";
  std::string _useDownscaleTextureKey = "useDownscaleTexture";
  std::string _abTestKey = "ab_test";
  std::string _deviceYearKey = "deviceYearClass";
  std::string _initialDeviceIdKey = "initialDeviceID";
  std::string _fullScreenHeightKey = "fullScreenHeight";
  std::string _fullScreenWidthKey = "fullScreenWidth";
  std::string _screenDpiKey = "screenDPI";
  std::string _osNameKey = "os_name";
  std::string _osFullKey = "os_full";
  std::string _osVersionKey = "os_version";
  std::string _deviceKey = "device";
  std::string _installerPackageNameKey = "installerPackageName";
  std::string _totalRam = "total_ram_size";
  std::string _deviceManufacturerKey = "deviceManufacturer";
  std::string _deviceNameKey = "deviceName";
  std::string _gemsKey = "gems";
  std::string _coinsKey = "coins";
  std::string _energyKey = "energy";
  std::string _oxygenKey = "oxygen";
  std::string _consumablesKey = "consumables";
  std::string _languageKey = "language";
  std::string _deviceIdKey = "deviceID";
  std::string _chinaKey = "china";

  // The uids whose counts make up the consumables text; while the list is empty that text is {}.
  std::vector<std::string> _consumables;
  Ref<ItemConsumableConfig> _diamondConfig, _coinConfig, _energyConfig, _oxygenConfig;
  Ref<IDeviceService> _deviceService;
  Ref<ITimeService> _sessionTimeService;
  Ref<INetworkService> _sessionNetworkService;

  // Only the list of uids is named here; the key strings have their initializers and the
  // references are set by OnRun.
  STORED(SessionAnalyticsDataProvider, KwlAnalyticsDataProvider, _consumables);
};

REGISTER_STORED(SessionAnalyticsDataProvider);

}  // namespace Tidewell
