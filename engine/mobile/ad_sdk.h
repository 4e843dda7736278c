#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/events/event.h"
#include "base/object/enum.h"

namespace Tidewell {

enum class ConsentDialogState { Unknown, Applies, DoesNotApply };
ENUM_NAMES(ConsentDialogState, Unknown, Applies, DoesNotApply);

enum class AdFormat { Rewarded, Interstitial };
ENUM_NAMES(AdFormat, Rewarded, Interstitial);

// Why an ad did not load or show.
enum class AdErrorCode { NoFill = 204, NoNetwork = -1009, AdLoadFailed = -5001, DisplayFailed = -23, NotReady = -24 };
ENUM_NAMES(AdErrorCode, NoFill, NoNetwork, AdLoadFailed, DisplayFailed, NotReady);

// What the network tells about one ad.
struct AdInfo {
  std::string AdUnitIdentifier;
  std::string NetworkName;
  std::string Placement;
  double Revenue = 0;  // In USD.
  AdFormat Format = AdFormat::Rewarded;
};

struct AdErrorInfo {
  AdErrorCode Code = AdErrorCode::NoFill;
  std::string Message;
};

// What happens to the ads of one format. Every event comes on the main thread, in a later frame than the call that
// caused it, with the ad unit id first.
struct AdEvents {
  Event<std::string, AdInfo> Loaded;
  Event<std::string, AdErrorInfo> LoadFailed;
  Event<std::string, AdInfo> Displayed;
  Event<std::string, AdInfo> RevenuePaid;
  Event<std::string, AdInfo> Clicked;
  Event<std::string, AdInfo> ReceivedReward;  // Rewarded ads only, before Hidden.
  Event<std::string, AdInfo> Hidden;
  Event<std::string, AdErrorInfo, AdInfo> DisplayFailed;
};

// How a test or a journey makes the next request go wrong.
enum class AdFault { None, FailNextLoad, FailNextShow };

// Stands in for an ad-mediation SDK. It starts once a run and says that consent applies. An ad of a unit is ready two
// seconds of real time after its load, and is used up by its show. A shown ad is a screen of its own over everything,
// made from the template "Ads/Screen", which takes every tap, Back and Escape (an interstitial's only after its first
// moment) and plays no sound: a rewarded one runs fifteen seconds and asks before it is closed early, an interstitial
// may be closed after five. It keeps its time in real time, whatever the game's time scale.
struct AdSdk {
  static constexpr double LOAD_SECONDS = 2;
  static constexpr double REWARDED_SECONDS = 15;
  static constexpr double INTERSTITIAL_CLOSABLE_SECONDS = 5;
  static constexpr const char* NETWORK_NAME = "house";

  // Answers in a later frame.
  static Task<ConsentDialogState> Initialize();
  static bool IsInitialized();
  static std::string Version();

  static bool HasUserConsent();
  static void SetHasUserConsent(bool consents);
  static void SetSdkKey(std::string key);
  static void SetUserId(std::string userId);
  // What the network is told of the player before it starts: whether they are a child, and whether their data may
  // be sold. Unset, both read as not told.
  static void SetIsAgeRestrictedUser(bool restricted);
  static void SetDoNotSell(bool doNotSell);

  // The words of the screen in the player's language, by the path of the text's part: "Question/Box/Text".
  static void SetScreenTexts(std::map<std::string, std::string> texts);

  static AdEvents& Events(AdFormat format);
  static void LoadAd(AdFormat format, const std::string& adUnitId);
  static bool IsAdReady(AdFormat format, const std::string& adUnitId);
  static void ShowAd(AdFormat format, const std::string& adUnitId, const std::string& placement);

  // The units it has heard of, with their state, and the consent.
  static void ShowMediationDebugger();
  static std::vector<std::string> DebuggerLines();

  static bool IsShowing();
  static void InjectFault(AdFault fault);
};

}  // namespace Tidewell
