/*
 * Starts the mediation SDK and keeps the outcome in an engine module. InitializeSdk queues its
 * callback in Waiting and launches StartAdSdk unless a start is under way. StartAdSdk stores the
 * consent state, decides whether the game must ask for consent, and then runs the queue. A set
 * Consent is what marks the SDK as started.
 */
#include "game/analytics/advertising/max_sdk_helper.h"

#include "base/async/scope_guard.h"
#include "base/deployment/deployment.h"
#include "base/text/format.h"
#include "engine/loop/engine.h"
#include "engine/mobile/ad_sdk.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/services/device/device_service.h"

namespace Tidewell {

namespace {

struct AdSdkStart final : EngineModule {
  void Stop() override { Waiting.clear(); }

  std::vector<Action> Waiting;
  std::optional<ConsentDialogState> Consent;  // Known once the SDK has started.
  bool IsInProgress = false;
  bool IsCustomGdprNeeded = false;  // Decided when the SDK has started.
};

Task<> StartAdSdk() {
  AdSdkStart& start = Engine::Module<AdSdkStart>();
  start.IsInProgress = true;
  // The guard lowers the flag on every way out, an exception included. A start that throws leaves
  // Consent unset and the callbacks queued, so a later InitializeSdk tries again.
  const ScopeGuard done([&] { start.IsInProgress = false; });
  start.Consent = co_await AdSdk::Initialize();
  Log::Info("MAX SDK initialized version: " + AdSdk::Version());
  Log::Info(Format("MAX SDK consentState: {}, hasUserConsent: {}, consent flow available: False",
                   EnumName(*start.Consent), AdSdk::HasUserConsent() ? "True" : "False"));
  // Applies without the user's consent gives true; Applies with consent, or another state, gives
  // false.
  start.IsCustomGdprNeeded = *start.Consent == ConsentDialogState::Applies && !AdSdk::HasUserConsent();
  Log::Info(start.IsCustomGdprNeeded ? "Max SDK : Need Custom Window" : "Max SDK : Custom Window No need");
  // Runs last, so a callback finds IsInitialized true and the need for consent decided. The list
  // is emptied before the first call.
  for (const Action& onComplete : std::exchange(start.Waiting, {})) onComplete();
}

}  // namespace

bool MaxSdkHelper::IsAvailable() { return true; }

bool MaxSdkHelper::IsMaxConsentFlowAvailable() { return false; }

void MaxSdkHelper::InitializeSdk(Action onComplete, Action) {
  Log::Info("MAX SDK initialization is tried");
  if (IsInitialized()) {
    Log::Info("MAX SDK initialized already, invoke callback immediately");
    if (onComplete) onComplete();
    return;
  }
  // Queued before the progress check, so a call made during a start is served by that start.
  if (onComplete) Engine::Module<AdSdkStart>().Waiting.push_back(std::move(onComplete));
  if (IsInitializeInProgress()) return Log::Info("MAX SDK initialize in progress, wait for callback");
  AdSdk::SetSdkKey(Deployment::Current().AdSdkKey);  // Never logged.
  AdSdk::SetIsAgeRestrictedUser(false);
  AdSdk::SetDoNotSell(false);
  AdSdk::SetUserId(GetUserID());
  StartAdSdk().Forget();
}

bool MaxSdkHelper::IsInitialized() { return Engine::Module<AdSdkStart>().Consent.has_value(); }

bool MaxSdkHelper::IsInitializeInProgress() { return !IsInitialized() && Engine::Module<AdSdkStart>().IsInProgress; }

bool MaxSdkHelper::IsCustomGdprNeeded() { return Engine::Module<AdSdkStart>().IsCustomGdprNeeded; }

// Consent given in the game's own window meets the need for it, also for a reload of the game, which starts no new SDK.
void MaxSdkHelper::SetUserConsent(bool consent) {
  AdSdk::SetHasUserConsent(consent);
  if (consent) Engine::Module<AdSdkStart>().IsCustomGdprNeeded = false;
}

std::string MaxSdkHelper::GetUserID() {
  const auto device = Session::Service::Get<IDeviceService>();
  return device->PlatformId() + ":" + device->DeviceId();
}

}  // namespace Tidewell
