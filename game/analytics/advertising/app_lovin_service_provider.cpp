/*
 * Decides whether this device gets ads, starts the mediation SDK and passes loads and shows on to
 * it. OnRun checks the device first and only then calls Initialize. The SDK's callback sets
 * _initialized; until then LoadAd and ShowAd do nothing, and IsAdReady and IsAdLoading answer
 * false. The ad unit ids start from the deployment and can be replaced by a campaign, and each
 * load or show reads the id in use at that moment.
 */
#include "game/analytics/advertising/app_lovin_service_provider.h"

#include "base/deployment/deployment.h"
#include "base/text/format.h"
#include "base/text/text.h"
#include "engine/loop/waits.h"
#include "engine/mobile/ad_sdk.h"
#include "game/analytics/advertising/ad_config.h"
#include "game/analytics/advertising/advertising_messages.h"
#include "game/analytics/advertising/max_sdk_helper.h"
#include "game/core/log/log.h"
#include "game/core/providers/base_provider.h"
#include "game/core/session/session.h"
#include "game/network/network_service.h"
#include "game/services/device/device_service.h"
#include "game/services/localization/localization_utility.h"

namespace Tidewell {

namespace {

// Every type but Rewarded counts as an interstitial, the same split that the loading flags and
// GetAdUnitByType use.
AdFormat FormatOf(AdType type) { return type == AdType::Rewarded ? AdFormat::Rewarded : AdFormat::Interstitial; }

// The entries of a list separated by ";"; an empty one would match everything, and is left out.
std::vector<std::string> Entries(const std::optional<std::string>& list) {
  std::vector<std::string> entries;
  if (!list) return entries;
  for (std::string& entry : Split(*list, ";"))
    if (!entry.empty()) entries.push_back(std::move(entry));
  return entries;
}

}  // namespace

class AppLovinServiceProvider final : public BaseProvider, public IAppLovinServiceProvider {
  Task<> OnRun() override {
    Log::Info("Warning AppLovinServiceProvider start");
    _networkService = Session::Service::Get<INetworkService>();
    _deviceService = Session::Service::Get<IDeviceService>();
    // A restricted device ends the run here, so this provider neither starts the SDK nor sets
    // _initialized.
    if (IsDeviceAdsRestricted()) {
      Log::Info("Warning AppLovinServiceProvider Device restricted");
      co_return;
    }
    Log::Info("Warning AppLovinServiceProvider Initialize");
    Initialize();
    Log::Info("Warning AppLovinServiceProvider before return");
  }

  void OnRelease() override {
    _networkService = nullptr;
    _deviceService = nullptr;
    _isDeviceRestrictChecked = false;
    _isDeviceRestricted = false;
    _loadedHandlers = {};
  }

  // The verdict is worked out once and kept until OnRelease. A missing variable gives no entries
  // and so restricts nothing.
  bool IsDeviceAdsRestricted() {
    if (_isDeviceRestrictChecked) return _isDeviceRestricted;
    Log::Info("IsDeviceAdsRestricted");
    const std::string device = _deviceService->Manufacturer() + " " + _deviceService->DeviceName();
    // A device entry must equal the manufacturer and name joined by one space: for "Acme" and
    // "One", the entry "Acme One" matches and "Acme" does not.
    for (const std::string& entry : Entries(_networkService->TryGetVariable("ads_restricted_devices")))
      if (entry == device) _isDeviceRestricted = true;
    // Read only when the device list did not match. An entry here may match any part of the OS
    // name, so "OS 1" also catches "OS 12".
    if (!_isDeviceRestricted)
      for (const std::string& entry : Entries(_networkService->TryGetVariable("ads_ignoring_os_versions")))
        if (_deviceService->OsFullName().find(entry) != std::string::npos) _isDeviceRestricted = true;
    _isDeviceRestrictChecked = true;
    return _isDeviceRestricted;
  }

  // The network's screen speaks the player's language.
  static void SetScreenTexts() {
    std::map<std::string, std::string> texts;
    // The first entry spells out std::pair, and the braced ones after it take their type from it.
    for (const auto& [path, key] : {std::pair("Sponsored", "ads.sponsored"),
                                    {"Card/Headline", "ads.card.title"},
                                    {"Card/Slogan", "ads.card.text"},
                                    {"Question/Box/Text", "ads.close_question"},
                                    {"Question/Box/Keep/Label", "ads.keep_watching"},
                                    {"Question/Box/Leave/Label", "ads.close"}})
      texts.emplace(path, LocalizationUtility::Localize(key));
    AdSdk::SetScreenTexts(std::move(texts));
  }

  void Initialize() {
    Message::Advertising::Mediation::Initialize::Publish();
    SetScreenTexts();
    _rewardedAdUnitId = Deployment::Current().RewardedAdUnitId;
    _interstitialAdUnitId = Deployment::Current().InterstitialAdUnitId;
    // The SDK helper keeps the callback until the SDK has started, by when this provider may be
    // gone; the weak reference then makes it do nothing. If the SDK is already running, the
    // callback runs inside InitializeSdk.
    const Weak<AppLovinServiceProvider> self(this);
    MaxSdkHelper::InitializeSdk([self] {
      const auto provider = self.Lock();
      if (!provider) return;
      Message::Advertising::Mediation::InitializedSuccess::Publish();
      provider->_initialized = true;
    });
    _loadedHandlers += AdSdk::Events(AdFormat::Rewarded).Loaded.Subscribe(this, [this] { _rewardedLoading = false; });
    _loadedHandlers +=
        AdSdk::Events(AdFormat::Interstitial).Loaded.Subscribe(this, [this] { _interstitialLoading = false; });
  }

  // The loading flag goes up before the delay, so with a delay of 5000 IsAdLoading is already true
  // during those five seconds; the Loaded event of the same format takes it down. The ad unit is
  // read after the wait, so a campaign that arrives meanwhile is used.
  Task<> LoadAd(AdType type, int delayMs) override {
    if (!_initialized) co_return;
    (type == AdType::Rewarded ? _rewardedLoading : _interstitialLoading) = true;
    // The delay is game time.
    if (delayMs > 0) co_await Delay(std::chrono::milliseconds(delayMs), Session::Token());
    AdSdk::LoadAd(FormatOf(type), GetAdUnitByType(type));
  }

  // The player's language may have come or changed since the network started.
  void ShowAd(AdType type, const std::string& placement) override {
    if (!_initialized) return;
    SetScreenTexts();
    AdSdk::ShowAd(FormatOf(type), GetAdUnitByType(type), placement);
  }

  bool IsAdReady(AdType type) const override {
    return _initialized && AdSdk::IsAdReady(FormatOf(type), GetAdUnitByType(type));
  }

  bool IsAdLoading(AdType type) const override {
    return _initialized && (type == AdType::Rewarded ? _rewardedLoading : _interstitialLoading);
  }

  void ShowDebugger() const override { AdSdk::ShowMediationDebugger(); }
  bool Enabled() const override { return !_isDeviceRestricted; }

  // The reference is to the member itself, so a caller that keeps it sees the id change with
  // UpdateAdUnitsFromConfig.
  const std::string& GetAdUnitByType(AdType type) const override {
    return type == AdType::Rewarded ? _rewardedAdUnitId : _interstitialAdUnitId;
  }

  void UpdateAdUnitsFromConfig(const Ref<AdUnitCampaign>& campaign) override {
    // Without a campaign the current ids stay; otherwise both are replaced together.
    if (!campaign) return;
    _rewardedAdUnitId = campaign->AndroidRewarded();
    _interstitialAdUnitId = campaign->AndroidInterstitial();
  }

  bool _initialized = false;
  Ref<INetworkService> _networkService;
  Ref<IDeviceService> _deviceService;
  bool _isDeviceRestrictChecked = false;
  bool _isDeviceRestricted = false;
  bool _rewardedLoading = false;
  bool _interstitialLoading = false;
  std::string _rewardedAdUnitId = Deployment::Current().RewardedAdUnitId;
  std::string _interstitialAdUnitId = Deployment::Current().InterstitialAdUnitId;
  Subscriptions _loadedHandlers;

  STORED(AppLovinServiceProvider, BaseProvider);
};

REGISTER_STORED(AppLovinServiceProvider);

}  // namespace Tidewell
