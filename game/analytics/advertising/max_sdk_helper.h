#pragma once

#include "base/events/bind.h"

namespace Tidewell {

// Starts the ad-mediation SDK once for the whole run, and knows whether the game must ask for consent itself.
namespace MaxSdkHelper {

// Calls back when the SDK has started; at once when it already has.
void InitializeSdk(Action onComplete);

bool IsInitialized();
bool IsInitializeInProgress();
bool IsCustomGdprNeeded();
void SetUserConsent(bool consent);
std::string GetUserID();

}  // namespace MaxSdkHelper

}  // namespace Tidewell
