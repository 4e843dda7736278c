#pragma once

#include "base/events/bind.h"

namespace Tidewell {

// Starts the ad-mediation SDK once for the whole run, and knows whether the game must ask for consent itself.
namespace MaxSdkHelper {

bool IsAvailable();
// The SDK's own consent flow; the game brings its own.
bool IsMaxConsentFlowAvailable();

// Calls back when the SDK has started, in the order of the calls; at once when it already has. The tracking callback
// serves a platform that asks for tracking; there is none on the desktop.
void InitializeSdk(Action onComplete, Action onTrackingAuthorization = {});

bool IsInitialized();
bool IsInitializeInProgress();
bool IsCustomGdprNeeded();
void SetUserConsent(bool consent);
std::string GetUserID();

}  // namespace MaxSdkHelper

}  // namespace Tidewell
