#include "engine/mobile/ad_sdk.h"

#include "engine/loop/waits.h"
#include "engine/storage/preferences.h"

namespace Tidewell {

namespace {

constexpr char AdConsentKey[] = "ad_sdk.has_user_consent";

}  // namespace

Task<ConsentDialogState> AdSdk::Initialize() {
  co_await NextFrame();
  co_return ConsentDialogState::Applies;
}

bool AdSdk::HasUserConsent() { return Preferences::GetInt(AdConsentKey) == 1; }

void AdSdk::SetHasUserConsent(bool consents) { Preferences::SetInt(AdConsentKey, consents); }

}  // namespace Tidewell
